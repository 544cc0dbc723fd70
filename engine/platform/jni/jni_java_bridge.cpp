/*
 * Carries bridge calls to a real Java VM through JNI. Each operation first gets the calling
 * thread's environment, looks up what it needs by name, makes the call, and then clears any Java
 * exception before going on. Objects handed out are held by global references inside a JavaRef, so
 * they outlive the call and can be used from other threads.
 */
#include "engine/platform/jni/jni_java_bridge.h"

#include "engine/core/log.h"

#include <jni.h>

#include <stdexcept>

namespace dusk {

namespace {

// A JNIEnv belongs to one thread, so it is fetched for each use and not stored. A thread unknown
// to the VM is attached here; null means that failed.
JNIEnv* envOf(void* vm) {
    auto* jvm = static_cast<JavaVM*>(vm);
    JNIEnv* env = nullptr;
    if (jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (jvm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

// A global reference whose release goes back to the VM.
JavaRef globalRef(void* vm, JNIEnv* env, jobject local) {
    // Takes over the local reference: it is deleted once the global one exists, and must not be
    // used by the caller afterwards.
    if (!local) return {};
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    // The last copy may be dropped on any thread, so the deleter fetches its own environment. The
    // VM must still exist at that point.
    return {std::shared_ptr<void>(global, [vm](void* p) {
        if (JNIEnv* e = envOf(vm)) e->DeleteGlobalRef(static_cast<jobject>(p));
    })};
}

// Logs and clears a pending Java exception; true when there was one.
bool failed(JNIEnv* env, const std::string& what) {
    // Most JNI calls are not allowed while an exception is pending, so this must run before the
    // next lookup or call.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    Log::instance().error("Java: " + what + " failed");
    return true;
}

// FindClass expects slashes: "java.lang.String" becomes "java/lang/String".
std::string slashed(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '.') c = '/';
    return s;
}

}  // namespace

JniJavaBridge::JniJavaBridge(void* javaVm) : vm_(javaVm) {}

std::unique_ptr<JniJavaBridge> JniJavaBridge::startVm(const std::vector<std::string>& options) {
    std::vector<JavaVMOption> opts(options.size());
    // The option holds a bare pointer into the caller's string, which stays alive through the VM's
    // creation below. The cast is needed because the JNI struct is not const.
    for (size_t i = 0; i < options.size(); ++i) opts[i].optionString = const_cast<char*>(options[i].c_str());
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(opts.size());
    args.options = opts.data();
    // An option the VM does not know makes startup fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw std::runtime_error("the Java VM could not be started");
    return std::make_unique<JniJavaBridge>(vm);
}

void* JniJavaBridge::env() { return envOf(vm_); }

JavaRef JniJavaBridge::findClass(std::string_view name) {
    auto* e = static_cast<JNIEnv*>(env());
    if (!e) return {};
    jclass cls = e->FindClass(slashed(name).c_str());
    if (failed(e, "finding class " + std::string(name))) return {};
    return globalRef(vm_, e, cls);
}

JavaRef JniJavaBridge::staticObjectField(const JavaRef& cls, std::string_view field) {
    auto* e = static_cast<JNIEnv*>(env());
    if (!e || !cls) return {};
    // Through reflection, so the field may be declared with any object type.
    jclass classClass = e->FindClass("java/lang/Class");
    jmethodID getField = e->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    jstring fieldName = e->NewStringUTF(std::string(field).c_str());
    // Class.getField finds public fields only, including inherited ones, and throws when there is
    // none.
    jobject f = e->CallObjectMethod(static_cast<jobject>(cls.ref.get()), getField, fieldName);
    // DeleteLocalRef is among the few calls permitted with an exception pending, so the cleanup
    // can come before the check.
    e->DeleteLocalRef(fieldName);
    e->DeleteLocalRef(classClass);
    if (failed(e, "reading field " + std::string(field)) || !f) return {};
    jclass fieldClass = e->FindClass("java/lang/reflect/Field");
    jmethodID get = e->GetMethodID(fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
    // A static field has no receiver, so the object argument is null.
    jobject value = e->CallObjectMethod(f, get, nullptr);
    e->DeleteLocalRef(fieldClass);
    e->DeleteLocalRef(f);
    if (failed(e, "reading field " + std::string(field))) return {};
    // A field that holds null gives an empty reference, the same as a failed lookup but without a
    // logged error.
    return globalRef(vm_, e, value);
}

void JniJavaBridge::callVoid(const JavaRef& object, std::string_view method, std::optional<std::string> arg) {
    auto* e = static_cast<JNIEnv*>(env());
    if (!e || !object) return;
    auto obj = static_cast<jobject>(object.ref.get());
    jclass cls = e->GetObjectClass(obj);
    // The signature selects the overload: with text, only a void method taking one String matches;
    // without it, only one taking nothing.
    const char* sig = arg ? "(Ljava/lang/String;)V" : "()V";
    jmethodID m = e->GetMethodID(cls, std::string(method).c_str(), sig);
    e->DeleteLocalRef(cls);
    // A missing method leaves an exception pending, which is logged and cleared here, and the call
    // is skipped.
    if (failed(e, "finding method " + std::string(method)) || !m) return;
    if (arg) {
        jstring s = e->NewStringUTF(arg->c_str());
        e->CallVoidMethod(obj, m, s);
        e->DeleteLocalRef(s);
    } else {
        e->CallVoidMethod(obj, m);
    }
    // The result is ignored because there is nothing left to undo; the point is to log and clear
    // what the method threw.
    failed(e, "calling " + std::string(method));
}

// Empty when there is no environment or class, when the method is missing or throws, and when it
// returns null; an empty Java string still comes back as a value.
std::optional<std::string> JniJavaBridge::callStaticString(const JavaRef& cls, std::string_view method) {
    auto* e = static_cast<JNIEnv*>(env());
    if (!e || !cls) return std::nullopt;
    auto c = static_cast<jclass>(cls.ref.get());
    jmethodID m = e->GetStaticMethodID(c, std::string(method).c_str(), "()Ljava/lang/String;");
    if (failed(e, "finding method " + std::string(method)) || !m) return std::nullopt;
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(c, m));
    if (failed(e, "calling " + std::string(method)) || !s) return std::nullopt;
    const char* chars = e->GetStringUTFChars(s, nullptr);
    // Copied before the release, after which chars is no longer valid.
    std::string out(chars);
    e->ReleaseStringUTFChars(s, chars);
    e->DeleteLocalRef(s);
    return out;
}

}  // namespace dusk
