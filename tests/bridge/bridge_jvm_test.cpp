// The JNI host against a real Java VM: the host app's classes are small Java stand-ins
// (tests/bridge/jvm) that record every call, compiled with javac when the test starts.
#include <gtest/gtest.h>

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include "bridge/android/AndroidHost.h"
#include "bridge/android/JavaCall.h"
#include "bridge/host/HostMessages.h"
#include "bridge/native/Utils.h"
#include "engine/log/Log.h"
#include "tests/bridge/bridge_host_cases.h"
#include "tests/support/TestSupport.h"

// Handed to posix_spawn so that javac inherits the test's own environment.
extern char** environ;

using namespace bridgetest;
namespace fs = std::filesystem;

namespace {

// What the VM prints (-Xcheck:jni warnings among it). Never destroyed: the VM's own threads may
// still print while the process runs its exit handlers.
struct VmOutput {
    // Guards text, which VM threads append to while the test thread takes it.
    std::mutex lock;
    std::string text;
};
VmOutput& CapturedOutput()
{
    static auto* output = new VmOutput;
    return *output;
}

// Given to the VM as its "vfprintf" option, so its messages land in the buffer and the stream
// argument is ignored.
jint CaptureVmOutput(FILE*, const char* format, va_list args)
{
    char line[2048];
    // Longer messages are cut to 2047 characters, but n is still the full length, which is what a
    // vfprintf caller expects back.
    int n = std::vsnprintf(line, sizeof line, format, args);
    VmOutput& output = CapturedOutput();
    std::lock_guard guard(output.lock);
    output.text += line;
    return n;
}

// The start of what the VM printed since the last look (its complaints repeat; the first few tell).
std::string TakeVmOutput()
{
    VmOutput& output = CapturedOutput();
    std::lock_guard guard(output.lock);
    // The exchange empties the whole buffer, so anything past the first 600 characters is dropped,
    // not kept for the next call.
    return std::exchange(output.text, {}).substr(0, 600);
}

bool IsJdk(const fs::path& home)
{
    return fs::exists(home / "bin" / "javac") && fs::exists(home / "lib" / "server" / "libjvm.so");
}

// $JAVA_HOME, else the JDK that the javac on PATH belongs to.
std::optional<fs::path> FindJdk()
{
    // A JAVA_HOME that is unset, empty or not a full JDK falls through to the PATH search.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home && IsJdk(home)) return fs::path(home);
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');) {
        std::error_code ec;
        // Resolves symbolic links, since javac on PATH is often one: /usr/bin/javac may lead to
        // /usr/lib/jvm/x/bin/javac, and two parent steps then give /usr/lib/jvm/x. A directory
        // without javac only sets ec and is passed over.
        fs::path javac = fs::canonical(fs::path(dir) / "javac", ec);
        if (!ec && IsJdk(javac.parent_path().parent_path())) return javac.parent_path().parent_path();
    }
    return std::nullopt;
}

// Runs javac over every .java file below the jvm directory and waits for it. On failure it returns
// false and puts the reason in why, which becomes the tests' skip message.
bool Compile(const fs::path& jdk, const fs::path& out, std::string& why)
{
    std::vector<std::string> args = {(jdk / "bin" / "javac").string(), "-encoding", "UTF-8", "-d", out.string()};
    const fs::path sources = testsupport::TestsDirectory() / "bridge" / "jvm";
    for (const auto& entry : fs::recursive_directory_iterator(sources))
        if (entry.path().extension() == ".java") args.push_back(entry.path().string());
    std::vector<char*> argv;
    // The pointers refer into args, so args must be complete before this loop; a later push_back
    // could move the strings.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, and it does not search PATH,
    // so argv[0] has to be the full path.
    if (int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
        why = "javac did not start: " + std::string(std::strerror(error));
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A javac ended by a signal counts as a failure too, not just a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "javac failed on " + sources.string();
        return false;
    }
    return true;
}

// One VM per process (the JNI allows no second one), made by the first test that needs it.
struct Vm {
    // Null when no VM could be made; skipReason then says why.
    JavaVM* vm = nullptr;
    std::string skipReason;
};

// The compiled classes, removed when the process ends (the VM has loaded them by then).
struct ClassDir {
    fs::path path = testsupport::MakeTempDir("lanedash-jvm");
    ClassDir() = default;
    // Not copyable, because the destructor of a copy would delete the directory while the original
    // still needs it.
    ClassDir(const ClassDir&) = delete;
    ClassDir& operator=(const ClassDir&) = delete;
    ~ClassDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A separate pointer lets TearDown find out whether a VM exists; asking SharedVm there would start
// one.
JavaVM* startedVm = nullptr;

// Shuts the VM down before the process exits: left running, its threads race the exit handlers.
class VmShutdown : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (startedVm) startedVm->DestroyJavaVM();
        startedVm = nullptr;
    }
};
// Registered during static initialization, before the tests run. GoogleTest owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment* const vmShutdown = ::testing::AddGlobalTestEnvironment(new VmShutdown);

const Vm& SharedVm()
{
    // The lambda runs once and its result is kept even when it fails, so later tests skip with the
    // same reason instead of compiling again.
    static const Vm shared = [] {
        Vm made;
        auto jdk = FindJdk();
        if (!jdk) {
            made.skipReason = "no JDK found (javac and lib/server/libjvm.so; set JAVA_HOME)";
            return made;
        }
        // Static so that the directory outlives the lambda: the VM reads classes from it when they
        // are first used.
        static const ClassDir classes;
        if (!Compile(*jdk, classes.path, made.skipReason)) return made;
        fs::path library = *jdk / "lib" / "server" / "libjvm.so";
        void* handle = dlopen(library.c_str(), RTLD_NOW);
        // decltype only borrows the function's type; the address comes from dlsym, so this call
        // needs no link against libjvm. The handle stays open because the VM runs from that
        // library.
        auto create =
            handle ? reinterpret_cast<decltype(&JNI_CreateJavaVM)>(dlsym(handle, "JNI_CreateJavaVM")) : nullptr;
        if (!create) {
            made.skipReason = "cannot load " + library.string() + ": " + (handle ? "no JNI_CreateJavaVM" : dlerror());
            return made;
        }
        // Must stay alive until create returns, since the first option points into its buffer.
        std::string classPath = "-Djava.class.path=" + classes.path.string();
        // -Xcheck:jni makes the VM print JNI misuse, which the tests look for through
        // CaptureVmOutput. -Xrs reduces the VM's use of process signals.
        std::vector<JavaVMOption> options = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureVmOutput)},
        };
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = static_cast<jint>(options.size());
        init.options = options.data();
        // An option the VM does not know makes creation fail, so the tests skip with a reason
        // rather than run without the JNI checks.
        init.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (create(&made.vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
            made.vm = nullptr;
            made.skipReason = "JNI_CreateJavaVM failed";
        }
        startedVm = made.vm;
        return made;
    }();
    return shared;
}

class JvmHostTest : public ::testing::Test {
protected:
    // The order matters: the VM must exist before its env is fetched, and the host and recorder
    // are set up before the output is thrown away, so that a test sees only the messages it caused
    // itself.
    void SetUp() override
    {
#ifdef __SANITIZE_ADDRESS__
        // The VM handles its own memory faults as signals, which the leak checker takes for crashes.
        GTEST_SKIP() << "the Java VM cannot share a process with the address sanitizer";
#endif
        const Vm& shared = SharedVm();
        if (!shared.vm) GTEST_SKIP() << shared.skipReason;
        vm = shared.vm;
        // A JNIEnv belongs to one thread. This works because the tests run on the thread that
        // created the VM, which creation attached.
        vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        scoped = std::make_unique<ScopedHost>(std::make_unique<AndroidHost>(vm));
        Recorder("reset");
        TakeVmOutput();
    }

    // The test's own calls into the recorder, kept apart from the bridge's code.
    std::string Recorder(const char* method, const char* signature = "()V", std::vector<std::string> args = {})
    {
        jclass type = env->FindClass("lanedash/testhost/Recorder");
        jmethodID id = env->GetStaticMethodID(type, method, signature);
        std::vector<jvalue> values(args.size());
        // NewStringUTF expects modified UTF-8, so args should be plain ASCII; SetAnswer escapes
        // its value for this reason.
        for (std::size_t i = 0; i < args.size(); ++i) values[i].l = env->NewStringUTF(args[i].c_str());
        std::string out;
        // Only two return types are handled: a signature ending in ")V" is void, and any other is
        // taken to return a String.
        if (std::string(signature).ends_with(")V")) {
            env->CallStaticVoidMethodA(type, id, values.data());
        } else {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(type, id, values.data()));
            // Checked before the text is touched, because most JNI functions must not be called
            // while an exception is pending.
            EXPECT_FALSE(env->ExceptionCheck());
            const char* chars = env->GetStringUTFChars(text, nullptr);
            out = chars;
            env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
        }
        EXPECT_FALSE(env->ExceptionCheck());
        // This thread never returns to Java code, so nothing would release these local references
        // on its own.
        for (jvalue& v : values) env->DeleteLocalRef(v.l);
        env->DeleteLocalRef(type);
        return out;
    }

    // Reads one call per line. A line break inside an argument is recorded as an escape, so it
    // cannot split a call, and empty text gives an empty list.
    std::vector<std::string> TakeCalls()
    {
        std::string text = Recorder("takeCalls", "()Ljava/lang/String;");
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    void SetAnswer(const std::string& name, const std::string& value)
    {
        // The recorder's \u{hex} escapes carry characters outside ASCII past NewStringUTF.
        std::string escaped = RecordText(value);
        // Strips the quotes RecordText adds: "1.2.3" with quotes is 7 characters, and substr(1, 5)
        // leaves 1.2.3.
        Recorder("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", {name, escaped.substr(1, escaped.size() - 2)});
    }

    // Declared before scoped, so it is destroyed after it and still captures what is logged while
    // the host is being replaced.
    engine::ScopedLogCapture log;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::unique_ptr<ScopedHost> scoped;
};

TEST_F(JvmHostTest, EveryOperationCallsItsJavaMethodAndReturnsTheAnswer)
{
    for (const BridgeCase& c : BridgeCases()) {
        SCOPED_TRACE(c.name);
        // Without this, an answer cached by an earlier case could keep the bridge from calling the
        // host, and the expected call would be missing.
        ResetBridgeState();
        Recorder("reset");
        if (!c.answerFor.empty()) SetAnswer(c.answerFor, c.answer);
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(TakeCalls(), c.calls);
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(TakeVmOutput(), "") << "the JNI checks found a fault";
}

TEST_F(JvmHostTest, AJavaExceptionIsLoggedClearedAndAnswersTheEmptyResult)
{
    // The answer is set although the first call fails, so the second call can show that the
    // failure applied once and left the bridge usable.
    SetAnswer("Utils.getAppVersionName", "1.2.3");
    Recorder("failNext", "(Ljava/lang/String;)V", {"Utils.getAppVersionName"});
    EXPECT_EQ(Utils::GetAppVersionName(), "");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "AndroidHost: com.quillfern.tandem.utils.Utils.getAppVersionName failed: "
                              "java.lang.IllegalStateException: host refused Utils.getAppVersionName"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Utils::GetAppVersionName(), "1.2.3");
    EXPECT_EQ(TakeVmOutput(), "");
}

TEST_F(JvmHostTest, AMissingClassOrMethodIsLoggedAndLeavesNoExceptionBehind)
{
    JavaResult missingClass =
        CallStaticJava(env, "com.quillfern.tandem.utils.Nowhere", "showToast", JavaType::Void, {});
    // The method exists but not with an int result. The return type is part of the signature JNI
    // looks up, so the lookup itself fails.
    JavaResult wrongSignature =
        CallStaticJava(env, "com.quillfern.tandem.utils.Utils", "showToast", JavaType::Int, {std::string("hi")});
    EXPECT_FALSE(missingClass.ok);
    EXPECT_FALSE(wrongSignature.ok);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "com.quillfern.tandem.utils.Nowhere.showToast failed: "
                                                       "java.lang.NoClassDefFoundError"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Utils.showToast failed: java.lang.NoSuchMethodError"));
    EXPECT_FALSE(env->ExceptionCheck());
    // An exception left pending by either lookup would disturb this ordinary call.
    Utils::ShowToast("still works");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{R"(Utils.showToast("still works"))"}));
}

TEST_F(JvmHostTest, ANullStringFromJavaIsEmptyText)
{
    EXPECT_EQ(Utils::Idfa(), ""); // the stand-in answers null when no id was set
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(JvmHostTest, ManyCallsLeaveNoLocalReferencesBehind)
{
    SetAnswer("Utils.getAppVersionName", "1.2.3");
    // Enough rounds that even one leaked reference per call would add up to thousands; the alert
    // also passes several strings and nulls each time.
    for (int i = 0; i < 2000; ++i) {
        Utils::GetAppVersionName();
        Utils::ShowSystemAlert("t", "m", "OK", std::nullopt, std::nullopt, nullptr);
    }
    Recorder("reset");
    // -Xcheck:jni reports a frame that grows past its capacity.
    EXPECT_EQ(TakeVmOutput(), "");
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(JvmHostTest, AThreadNotAttachedToTheVmGetsAnErrorNotACrash)
{
    std::string answer = "unset";
    // A new std::thread is unknown to the VM until attached. The join makes answer readable here,
    // and its start value "unset" tells an empty result from no result.
    std::thread([&] { answer = Utils::GetAppVersionName(); }).join();
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "this thread is not attached to the Java VM"));
}

TEST_F(JvmHostTest, TheRateDialogRoundTripOpensTheStorePage)
{
    // Must exist before the answer is sent: it passes "dialog:0" on to
    // Utils::OnNativeDialogClicked, which leads to the store call.
    MessageRecorder messages;
    Utils::ShowRatePopup("Enjoy The Game?", "Please take a moment to rate it", "OK", "Later");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{R"(Utils.showAlertDialog("Enjoy The Game?", )"
                                                     R"("Please take a moment to rate it", "OK", "Later", null))"}));
    HostMessages::SendDialogAnswer(0); // what the host app sends when OK is pressed
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{R"(StoreUtils.openStore("com.quillfern.lanedash"))"}));
}

} // namespace
