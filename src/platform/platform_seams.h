#pragma once
// The calls the Java bridge makes into parts of the game that are not built
// yet, each behind one function here, so each part replaces its seam when it
// lands. Every seam says what it stands for and what it does meanwhile.
// Main thread only.
#include <string>

namespace zib::platform_seam {

// The account's sound-effect and music switches, with their preferences
// "AudioOn" and "MusicOn", set to on without writing the archive.
void setAccountSound(bool on);

// The advert-gift manager's end of an advert (code 0 only reaches it).
void adEnd(int code);

// Records a payment with an order check as pending, before the Java side is
// asked.
void addIAPOrder(const std::string& orderId, const std::string& storeIdText,
                 const std::string& payCode);

// The hero profile of the open archive for the Java side's user info; false
// when no hero is loaded.
bool heroUserInfo(int* heroId, std::string* heroName, int* heroLevel);

}  // namespace zib::platform_seam
