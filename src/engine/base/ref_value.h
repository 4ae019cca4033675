#pragma once
// A Ref holding one Value: the user object of nodes that carry a text or a
// number (a row's key, a pet id).
#include "engine/base/ref.h"
#include "engine/base/value.h"

namespace eng {

class RefValue : public Ref {
public:
    static RefValue* create(Value v) {
        auto* r = new (std::nothrow) RefValue(std::move(v));
        if (r) r->autorelease();
        return r;
    }
    const Value& value() const { return value_; }
    void setValue(Value v) { value_ = std::move(v); }

private:
    explicit RefValue(Value v) : value_(std::move(v)) {}
    Value value_;
};

}  // namespace eng
