#pragma once
// The JNI side of the Java bridge: what the phone build uses, and what the desktop tests run
// against a JVM started through the invocation API.
#include "engine/platform/java_bridge.h"

#include <string>
#include <vector>

namespace dusk {

class JniJavaBridge : public JavaBridge {
public:
    // Uses a VM that already runs (on the phone, the one handed to JNI_OnLoad).
    explicit JniJavaBridge(void* javaVm);
    // Starts a VM in this process with these options (e.g. "-Djava.class.path=...").
    // Only one VM can ever run in a process. Throws when it cannot start.
    static std::unique_ptr<JniJavaBridge> startVm(const std::vector<std::string>& options);

    JavaRef findClass(std::string_view name) override;
    JavaRef staticObjectField(const JavaRef& cls, std::string_view field) override;
    void callVoid(const JavaRef& object, std::string_view method, std::optional<std::string> arg) override;

    // Calls a static method returning a String (tests read a Java-side record back).
    std::optional<std::string> callStaticString(const JavaRef& cls, std::string_view method);
    void* vm() const { return vm_; }

private:
    void* env();
    void* vm_;
};

}  // namespace dusk
