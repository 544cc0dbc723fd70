#pragma once
// The game's one channel to the Java side of the app: advertisements, the privacy text,
// customer service, more games and the store version. Calls go to the running activity;
// the Java side answers with messages to the scene object "AndroidObj".
#include "engine/core/core.h"
#include "engine/platform/java_bridge.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

enum class AndroidToolEnum { None = 0, VideoClick = 1 };

// A success callback; two AdCallBacks are the same callback when they share their function.
class AdCallBack {
public:
    AdCallBack() = default;
    explicit AdCallBack(std::function<void()> f) : fn_(std::make_shared<std::function<void()>>(std::move(f))) {}
    void operator()() const {
        if (fn_ && *fn_) (*fn_)();
    }
    explicit operator bool() const { return fn_ && *fn_; }
    bool operator==(const AdCallBack& o) const { return fn_ == o.fn_; }

private:
    std::shared_ptr<std::function<void()>> fn_;
};

class AndroidTool : public dusk::Component {
    DUSK_COMPONENT(AndroidTool)
public:
    // The Java player class whose static field "currentActivity" is the running activity.
    std::string playerClass = "com.duskhouse.player.DuskPlayer";

    static constexpr const char* objName = "AndroidObj";
    static constexpr const char* gameVideo1 = "GameVideo1";
    static constexpr const char* gameVideo2 = "ChaPing";
    static constexpr const char* gameVideo3 = "BtnChaPing";
    static constexpr const char* gameVideo4 = "KeFu";
    static constexpr const char* gameVideo5 = "MoreGame";
    static constexpr const char* gameVideo6 = "QvxToAndroidExit";
    static constexpr const char* gameVideo7 = "TimerAD";
    static constexpr const char* gameVideo8 = "DeleteAllAD";
    static constexpr const char* Version = "Version";
    static constexpr const char* privacy = "YinSiXieYi";
    static constexpr const char* delayAd = "DelayChaPing";
    static constexpr const char* timerAd = "TimerChaPing";

    // The bridge, made on first use on its own object that survives scene loads.
    static AndroidTool& single(dusk::Engine& engine);

    void awake() override;

    void Ad2Func();
    void Yinsi();
    void KeFu();
    void MoreGame();
    void Ad1Func(int i);
    void Ad3Func();
    void DelayAd();
    void AddTimerAd();
    void TimerAD();
    void DeleteAllAD();
    void ExitCallBack();
    void IniVersion();

    void CallAdEvent(int type, AdCallBack callBack);
    void RemoveEvent(int type, const AdCallBack& callBack);
    // From the Java side: the kind number as decimal text. Text that is no number, or a
    // kind outside AndroidToolEnum, is refused with an error and changes nothing.
    void AdSuccessCallBack(const std::string& iStr);
    void SetVersion(const std::string& name);
    std::string GetVersion();
    void UpdateVersion(dusk::GameObject* kefu, dusk::GameObject* moregame, dusk::GameObject* privacyButton);

    const std::map<int, AdCallBack>& actions() const { return actions_; }

private:
    void call(const char* logText, const char* method, std::optional<std::string> arg = std::nullopt);

    static dusk::Ref<AndroidTool>& singleRef();
    dusk::JavaRef jc_;
    dusk::JavaRef jo_;
    std::map<int, AdCallBack> actions_;
};

DUSK_ENUM(AndroidToolEnum, {"None", AndroidToolEnum::None}, {"VideoClick", AndroidToolEnum::VideoClick})
