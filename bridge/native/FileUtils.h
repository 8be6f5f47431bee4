#pragma once
#include <string>

/// The app's document and temporary directories, asked of the host app once and cached.
class FileUtils {
public:
    /// Cached answers of the host app; empty until asked (or while the host has no answer).
    static inline std::string documentDirectory;
    static inline std::string temporaryDirectory;

    static const std::string& GetDocumentDirectory();
    static const std::string& GetTemporaryDirectory();
    /// The directory joined with `filename` by the platform's path rules.
    static std::string GetDocumentPath(const std::string& filename);
    static std::string GetTemporaryPath(const std::string& filename);
};
