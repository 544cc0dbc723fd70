/*
 * Sends named requests to Java methods of the running activity and matches a returning success
 * message to a stored callback. The shared component comes from single(); awake() fills the
 * callback table and resolves the activity object that call() needs. CallAdEvent stores a callback
 * and starts the advertisement, and AdSuccessCallBack finds it again when the kind's number comes
 * back as text. The store version takes its own path: SetVersion keeps it in the preferences and
 * UpdateVersion reads it back to choose the visible buttons.
 */
#include "src/platform/android_tool.h"

#include "engine/platform/preference_store.h"

#include <charconv>
#include <stdexcept>

using namespace dusk;

namespace {

// A value without an enumerator falls back to its digits: 1 gives "VideoClick", 7 gives "7".
std::string kindName(int kind) {
    if (auto* n = EnumTraits<AndroidToolEnum>::info().nameOf(kind)) return *n;
    return std::to_string(kind);
}

// Decimal text the way the Java side sends it: an optional sign, digits, white space around.
std::optional<int> parseKind(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so a leading plus goes first: " +1 " is read
    // as 1.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end pointer must reach the end of the text, so "1a" is refused instead of read as 1; a
    // number too large for int shows up in ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

void AndroidTool::reflect(Reflector<AndroidTool>& r) {
    r.field("playerClass", &AndroidTool::playerClass);
    r.method("Ad2Func", &AndroidTool::Ad2Func);
    r.method("Yinsi", &AndroidTool::Yinsi);
    r.method("KeFu", &AndroidTool::KeFu);
    r.method("MoreGame", &AndroidTool::MoreGame);
    r.method("Ad1Func", &AndroidTool::Ad1Func);
    r.method("Ad3Func", &AndroidTool::Ad3Func);
    r.method("DelayAd", &AndroidTool::DelayAd);
    r.method("AddTimerAd", &AndroidTool::AddTimerAd);
    r.method("TimerAD", &AndroidTool::TimerAD);
    r.method("DeleteAllAD", &AndroidTool::DeleteAllAD);
    r.method("ExitCallBack", &AndroidTool::ExitCallBack);
    r.method("IniVersion", &AndroidTool::IniVersion);
    r.method("AdSuccessCallBack", &AndroidTool::AdSuccessCallBack);
    r.method("SetVersion", &AndroidTool::SetVersion);
    r.method("GetVersion", &AndroidTool::GetVersion);
}

// The function-local static makes this one reference for the whole process; single() overwrites it
// once the component or its object is destroyed.
Ref<AndroidTool>& AndroidTool::singleRef() {
    static Ref<AndroidTool> single;
    return single;
}

AndroidTool& AndroidTool::single(Engine& engine) {
    Ref<AndroidTool>& s = singleRef();
    // The empty reference is tested before it is followed. A replacement component has a callback
    // table of its own, so callbacks held by the earlier one are not carried over.
    if (!s || s->destroyed() || s->gameObject().destroyed()) {
        GameObject& obj = engine.createObject(objName);
        s = obj.addComponent<AndroidTool>();
        engine.dontDestroyOnLoad(obj);
    }
    return *s;
}

void AndroidTool::awake() {
    actions_.clear();
    // The empty entries make the map's keys the list of accepted kinds, here 0 and 1:
    // AdSuccessCallBack tells an unknown kind from a known one without a callback by them.
    for (auto& [name, value] : EnumTraits<AndroidToolEnum>::info().members) actions_[static_cast<int>(value)] = {};
    jc_ = javaBridge().findClass(playerClass);
    jo_ = javaBridge().staticObjectField(jc_, "currentActivity");
}

void AndroidTool::call(const char* logText, const char* method, std::optional<std::string> arg) {
    Debug::Log(logText);
    javaBridge().callVoid(jo_, method, std::move(arg));
}

void AndroidTool::Ad2Func() { call("插屏广告", gameVideo2); }
void AndroidTool::Yinsi() { call("隐私协议", privacy); }
void AndroidTool::KeFu() { call("联系客服", gameVideo4); }
void AndroidTool::MoreGame() { call("更多精彩", gameVideo5); }
void AndroidTool::Ad3Func() { call("按钮插屏广告", gameVideo3); }
void AndroidTool::DelayAd() { call("延迟广告", delayAd); }
void AndroidTool::AddTimerAd() { call("时间广告", timerAd); }
void AndroidTool::TimerAD() { call("计时广告", gameVideo7); }
void AndroidTool::DeleteAllAD() { call("删除广告", gameVideo8); }
void AndroidTool::ExitCallBack() { call("退出广告", gameVideo6); }
void AndroidTool::IniVersion() { call("选择版本", Version); }

// The kind travels as decimal text, the form parseKind reads on the way back: kind 1 sends "1".
void AndroidTool::Ad1Func(int i) {
    std::string text = "视频广告" + kindName(i);
    call(text.c_str(), gameVideo1, std::to_string(i));
}

// The callback is stored before the request goes out, so even an immediate answer finds it. A
// second call for the same type replaces the first callback, and a type not yet in the table is
// added to it.
void AndroidTool::CallAdEvent(int type, AdCallBack callBack) {
    actions_[type] = std::move(callBack);
    Ad1Func(type);
}

// Clears the entry only if it still holds this very callback, so a caller cannot drop one that has
// since replaced its own. Pass a copy of the stored AdCallBack: one built anew from the same
// lambda compares unequal. The key stays, so the kind remains accepted.
void AndroidTool::RemoveEvent(int type, const AdCallBack& callBack) {
    auto it = actions_.find(type);
    if (it != actions_.end() && it->second == callBack) it->second = {};
}

void AndroidTool::AdSuccessCallBack(const std::string& iStr) {
    auto kind = parseKind(iStr);
    if (!kind) throw std::invalid_argument("AdSuccessCallBack: '" + iStr + "' is not a number");
    auto it = actions_.find(*kind);
    if (it == actions_.end())
        throw std::invalid_argument("AdSuccessCallBack: " + std::to_string(*kind) + " is no advertisement kind");
    // A known kind with nobody waiting is an error too. The entry is not cleared after the call,
    // so a repeated success message runs the same callback again until it is removed or replaced.
    if (!it->second) throw std::runtime_error("此委托没有数据" + kindName(*kind));
    AdCallBack cb = it->second;  // the callback may replace itself
    cb();
}

void AndroidTool::SetVersion(const std::string& name) { engine().system<PreferenceStore>().SetString("VersionNum", name); }

std::string AndroidTool::GetVersion() { return engine().system<PreferenceStore>().GetString("VersionNum", ""); }

// A stored name other than the four tested here leaves the three objects as they are, and a null
// pointer is skipped.
void AndroidTool::UpdateVersion(GameObject* kefu, GameObject* moregame, GameObject* privacyButton) {
    Debug::Log("zzz更新版本配置");
    std::string v = GetVersion();
    auto show = [](GameObject* o, bool on) {
        if (o) o->setActive(on);
    };
    if (v == "Vivo" || v == "HuaWei") {
        show(privacyButton, true);
        show(kefu, true);
        show(moregame, false);
    } else if (v == "Oppo") {
        show(privacyButton, true);
        show(kefu, true);
        show(moregame, true);
    } else if (v == "Other") {
        show(privacyButton, false);
        show(kefu, false);
        show(moregame, false);
    }
}
