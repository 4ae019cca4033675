#pragma once
// The shared texture of unit shadows. Each unit display draws its own
// shadow picture, so there is nothing to refresh per frame.
namespace zib {

class Shadow {
public:
    static void updateShadow2Tex(float /*dt*/) {}
};

}  // namespace zib
