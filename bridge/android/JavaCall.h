#pragma once
#include <jni.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

/// One argument of a call into Java: a String (std::monostate passes null), an int or a long.
using JavaArg = std::variant<std::monostate, std::string, std::int32_t, std::int64_t>;

/// The result type of a static method.
enum class JavaType { Void, Int, Boolean, String };

struct JavaResult {
    bool ok = false;
    int intValue = 0;
    bool boolValue = false;
    std::string text;
};

/// Calls the static method `method` of `javaClass` ("com.example.Name") with `args`; the method's
/// JNI signature follows from the arguments and the result type. Every local reference made
/// along the way is released. A failure (class or method missing, a Java exception) is cleared,
/// logged as an error with the exception's text, and answers a result that is not ok.
JavaResult CallStaticJava(JNIEnv* env, const std::string& javaClass, const std::string& method, JavaType result,
                          const std::vector<JavaArg>& args);

/// The JNI signature for those arguments and that result: (Ljava/lang/String;I)Z.
std::string JavaSignature(const std::vector<JavaArg>& args, JavaType result);
