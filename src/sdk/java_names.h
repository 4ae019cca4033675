#pragma once
// The names of the app's Java side: its classes, the static methods the game
// calls with their signatures, and the native callbacks it sends back. The
// simulated Java side offers exactly these, and the game's platform code
// calls them by the same texts; a real Java side would have to use them too.
namespace host::java {

// Classes, in JNI form. The package is ours.
inline constexpr const char* kActivityClass = "org/zibfight/app/ZibActivity";
inline constexpr const char* kCallbackClass = "org/zibfight/app/Orvendale";
inline constexpr const char* kSoundClass = "org/zibfight/engine/EngineSound";

// Static methods of the activity class.
inline constexpr const char* kLogRemote = "logRemote";
inline constexpr const char* kGetDeviceId = "getDeviceId";
inline constexpr const char* kQuitGame = "quitGame";
inline constexpr const char* kGetMusicEnabled = "getMusicEnabled";
inline constexpr const char* kGetSimType = "getSimType";
inline constexpr const char* kMoreGame = "moreGame";
inline constexpr const char* kTryLogin = "tryLogin";
inline constexpr const char* kCheckVerfied = "checkVerfied";
inline constexpr const char* kGetNetworkState = "getNetworkState";
inline constexpr const char* kSendUserInfo = "sendUserInfo";
inline constexpr const char* kShowAD = "showAD";
inline constexpr const char* kDisplayZellLogin = "displayZellLogin";
inline constexpr const char* kPlayAds = "playAds";
inline constexpr const char* kCheckIAPOrder = "checkIAPOrder";
inline constexpr const char* kPellowarnik = "pellowarnik";
inline constexpr const char* kIapOrder = "iapOrder";

// Static methods of the sound class.
inline constexpr const char* kVibrate = "vibrate";
inline constexpr const char* kVibrateWithPattern = "vibrateWithPattern";
inline constexpr const char* kCancelVibrate = "cancelVibrate";

// Signatures. Where a method has two, the first is tried first.
inline constexpr const char* kSigVoid = "()V";
inline constexpr const char* kSigInt = "()I";
inline constexpr const char* kSigLogRemote = "(Ljava/lang/String;I)V";
inline constexpr const char* kSigTryLoginWithType = "(I)V";
inline constexpr const char* kSigSendUserInfo = "(ILjava/lang/String;III)V";
inline constexpr const char* kSigPlayAds = "(Ljava/lang/String;)V";
inline constexpr const char* kSigCheckIAPOrder3 =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr const char* kSigCheckIAPOrder2 = "(Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr const char* kSigPellowarnik3 =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr const char* kSigPellowarnik5 =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V";
inline constexpr const char* kSigIapOrder =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/"
    "String;)V";
inline constexpr const char* kSigVibrate = "(J)V";
// The pattern travels as an array of longs, so the parameter is "[J": a bare
// "J" there would hand an array to a method expecting one long.
inline constexpr const char* kSigVibrateWithPattern = "([JI)V";

// Native callbacks of the callback class.
inline constexpr const char* kSimsInfo = "SimsInfo";
inline constexpr const char* kSendVerifiedInfo = "SendVerifiedInfo";
inline constexpr const char* kReturnInfo = "ReturnInfo";
inline constexpr const char* kQuitInfo = "QuitInfo";
inline constexpr const char* kSoundInfo = "SoundInfo";
inline constexpr const char* kReloadInfo = "ReloadInfo";
inline constexpr const char* kLoginInfo = "LoginInfo";
inline constexpr const char* kSendAdsPlayStart = "SendAdsPlayStart";
inline constexpr const char* kSendAdsPlayEnd = "SendAdsPlayEnd";
inline constexpr const char* kSendLostInfo = "SendLostInfo";
inline constexpr const char* kSendBrindoPayInfo = "SendBrindoPayInfo";
inline constexpr const char* kSendInfo = "SendInfo";
inline constexpr const char* kSendOrderInfo = "SendOrderInfo";

}  // namespace host::java
