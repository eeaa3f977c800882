#pragma once
#include <string>

#include "engine/errors.h"

namespace engine {

// An asset (here a clip recipe) that cannot be made. Kept apart from the message so
// callers can add the file name and tests can check the JSON path.
class AssetError : public LoadError {
public:
    AssetError(std::string source, std::string json_path, std::string expected)
        : LoadError(compose(source, json_path, expected)),
          source_(std::move(source)),
          json_path_(std::move(json_path)),
          expected_(std::move(expected)) {}

    const std::string& source() const { return source_; }        // file or asset name; may be empty
    const std::string& json_path() const { return json_path_; }  // e.g. "$.layers[0].gain"
    const std::string& expected() const { return expected_; }

private:
    static std::string compose(const std::string& source, const std::string& path,
                               const std::string& expected) {
        std::string m = source.empty() ? "" : source + ": ";
        if (!path.empty()) m += path + ": ";
        return m + expected;
    }

    std::string source_;
    std::string json_path_;
    std::string expected_;
};

}  // namespace engine
