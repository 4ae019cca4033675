#pragma once
// A custom event: a byte-exact name and an untyped pointer of user data that
// the dispatcher owns. Subclasses add fields of their own.
#include <string>

#include "engine/input/event.h"

namespace eng {

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}

    const std::string& eventName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* userData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace eng
