/*
 * Turns C++ arguments into one static JNI call, and its outcome into a JavaResult. CallStaticJava
 * opens a LocalFrame, finds the class, finds the method by the text from JavaSignature, fills a
 * jvalue array and makes the call. TakeException runs after the steps that can throw, because JNI
 * forbids most calls while an exception is pending. Classes and method ids are looked up on each
 * call, so nothing is cached between calls.
 */
#include "bridge/android/JavaCall.h"

#include <algorithm>

#include "bridge/android/JavaString.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* StringType = "Ljava/lang/String;";

// Every local reference made inside is released together when the frame ends.
class LocalFrame {
public:
    // PushLocalFrame answers 0 on success. Remembering the outcome keeps the destructor from
    // popping a frame that belongs to somebody else.
    LocalFrame(JNIEnv* env, int capacity) : env(env), pushed(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame()
    {
        // Null means that no reference is carried over to the outer frame; results have been
        // copied into C++ values by then.
        if (pushed) env->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame a second time.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Pushed() const { return pushed; }

private:
    JNIEnv* env;
    bool pushed;
};

// The explicit length lets a zero character inside the text survive. The answer is a local
// reference, so it lives only as long as the caller's frame, and it is null when Java cannot
// allocate the string.
jstring NewJavaString(JNIEnv* env, const std::string& text)
{
    std::u16string utf16 = Utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string FromJavaString(JNIEnv* env, jstring text)
{
    // A Java null and an empty Java string both become an empty std::string.
    if (!text) return {};
    std::u16string utf16(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(utf16.size()), reinterpret_cast<jchar*>(utf16.data()));
    return Utf16ToUtf8(utf16);
}

// Takes the pending exception (if any) off the thread and describes it.
bool TakeException(JNIEnv* env, std::string& description)
{
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return false;
    // Has to come before the calls below, which look up and run Java code and are not allowed with
    // an exception pending.
    env->ExceptionClear();
    description = "a Java exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // toString can throw as well; that second exception is dropped and the general description
    // stays, as it does when toString returns null.
    if (env->ExceptionCheck())
        env->ExceptionClear();
    else if (text)
        description = FromJavaString(env, text);
    return true;
}

} // namespace

std::string JavaSignature(const std::vector<JavaArg>& args, JavaType result)
{
    std::string signature = "(";
    for (const JavaArg& arg : args) {
        // A std::monostate lands in the last branch, so a null argument is typed as a String. For
        // example, a long followed by an int with a Void result gives (JI)V.
        if (std::holds_alternative<std::int32_t>(arg))
            signature += "I";
        else if (std::holds_alternative<std::int64_t>(arg))
            signature += "J";
        else
            signature += StringType;
    }
    signature += ")";
    switch (result) {
    case JavaType::Void: return signature + "V";
    case JavaType::Int: return signature + "I";
    case JavaType::Boolean: return signature + "Z";
    case JavaType::String: return signature + StringType;
    }
    // Reached only with a value outside the four enumerators.
    return signature + "V";
}

JavaResult CallStaticJava(JNIEnv* env, const std::string& javaClass, const std::string& method, JavaType result,
                          const std::vector<JavaArg>& args)
{
    JavaResult answer;
    const std::string name = javaClass + "." + method;
    // Answers a fresh JavaResult instead of `answer`, so a failed call never exposes a value that
    // was already filled in.
    auto fail = [&](const std::string& why) {
        engine::Log::Error("AndroidHost: " + name + " failed: " + why);
        return JavaResult{};
    };
    std::string thrown;
    // A call that starts with an exception pending would fail for a reason that is not its own.
    if (TakeException(env, thrown)) engine::Log::Error("AndroidHost: cleared an earlier Java exception: " + thrown);

    // Leaves room for one string per argument and a margin for the class, a returned string and
    // what TakeException creates; three arguments ask for 11.
    LocalFrame frame(env, static_cast<int>(args.size()) + 8);
    if (!frame.Pushed()) return fail(TakeException(env, thrown) ? thrown : "no room for local references");

    // FindClass expects slashes, so com.example.Name becomes com/example/Name; `name` keeps the
    // dots for the log.
    std::string path = javaClass;
    std::replace(path.begin(), path.end(), '.', '/');
    jclass type = env->FindClass(path.c_str());
    // TakeException stands first so that it runs even when `type` is null; the other way round,
    // the exception would stay pending.
    if (TakeException(env, thrown) || !type) return fail(thrown.empty() ? "class not found" : thrown);
    const std::string signature = JavaSignature(args, result);
    jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature.c_str());
    if (TakeException(env, thrown) || !id) return fail(thrown.empty() ? "no static method " + signature : thrown);

    // jvalue is a union, so the member filled at each index must be the one that the signature
    // names at that position.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&args[i])) {
            values[i].l = NewJavaString(env, *text);
            if (TakeException(env, thrown) || !values[i].l) return fail(thrown.empty() ? "out of memory" : thrown);
        } else if (const auto* number = std::get_if<std::int32_t>(&args[i])) {
            values[i].i = *number;
        } else if (const auto* wide = std::get_if<std::int64_t>(&args[i])) {
            values[i].j = *wide;
        } else {
            values[i].l = nullptr;
        }
    }

    switch (result) {
    case JavaType::Void: env->CallStaticVoidMethodA(type, id, values.data()); break;
    case JavaType::Int: answer.intValue = env->CallStaticIntMethodA(type, id, values.data()); break;
    case JavaType::Boolean:
        answer.boolValue = env->CallStaticBooleanMethodA(type, id, values.data()) == JNI_TRUE;
        break;
    case JavaType::String: {
        auto text = static_cast<jstring>(env->CallStaticObjectMethodA(type, id, values.data()));
        // After an exception the returned reference means nothing and reading the string is not
        // allowed, so the check after the switch deals with it.
        if (!env->ExceptionCheck()) answer.text = FromJavaString(env, text);
        break;
    }
    }
    // Covers all four result types; a number read from a call that threw is discarded here.
    if (TakeException(env, thrown)) return fail(thrown);
    answer.ok = true;
    return answer;
}
