package lanedash.testhost;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Stands in for the host app in the JNI test: every host class records its calls here, as text the
 * test compares ("Utils.showToast(\"hi\")", longs with an L, characters outside ASCII as \\u{hex}),
 * and answers with what the test set.
 */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> failing = new HashSet<>();

    private Recorder() {}

    public static synchronized void record(String type, String method, Object... args) {
        String name = type + "." + method;
        if (failing.remove(name)) throw new IllegalStateException("host refused " + name);
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            Object arg = args[i];
            if (arg == null) line.append("null");
            else if (arg instanceof String) line.append(quote((String) arg));
            else if (arg instanceof Long) line.append(arg).append('L');
            else line.append(arg);
        }
        calls.add(line.append(')').toString());
    }

    /** The answer set for a method ("Utils.getFlag"), or the fallback. */
    public static synchronized String answer(String name, String fallback) {
        return answers.getOrDefault(name, fallback);
    }

    /** Sets an answer; \\u{hex} in the value stands for that character. */
    public static synchronized void setAnswer(String name, String value) {
        answers.put(name, unescape(value));
    }

    /** The next call of that method throws. */
    public static synchronized void failNext(String name) {
        failing.add(name);
    }

    /** The calls recorded since the last take, one a line. */
    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    public static synchronized void reset() {
        calls.clear();
        answers.clear();
        failing.clear();
    }

    private static String quote(String text) {
        StringBuilder out = new StringBuilder("\"");
        text.codePoints().forEach(c -> {
            if (c == '"' || c == '\\') out.append('\\').appendCodePoint(c);
            else if (c < 0x20 || c > 0x7E) out.append("\\u{").append(Integer.toHexString(c)).append('}');
            else out.appendCodePoint(c);
        });
        return out.append('"').toString();
    }

    private static String unescape(String text) {
        StringBuilder out = new StringBuilder();
        int i = 0;
        while (i < text.length()) {
            int close = text.indexOf('}', i);
            if (text.startsWith("\\u{", i) && close > i) {
                out.appendCodePoint(Integer.parseInt(text.substring(i + 3, close), 16));
                i = close + 1;
            } else {
                out.append(text.charAt(i++));
            }
        }
        return out.toString();
    }
}
