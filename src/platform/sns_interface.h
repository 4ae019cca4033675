#pragma once
// Sharing to a social network. There is no sharing service here: the call does
// nothing.
#include <string>

class SNSInterface {
public:
    static void shareToWeChat(const std::string& /*text*/) {}
};
