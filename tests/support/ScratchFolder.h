// ScratchFolder: a fresh folder of its own under the system's temporary folder (made by mkdtemp,
// so two tests or two runs never share one), removed with everything in it when it ends.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brimly::Support {

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix = "brimly-test") {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a folder like " + name);
        path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // `text` as the file `name` in the folder; its path.
    std::filesystem::path WriteFile(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path_ / name;
        Write(file, text);
        return file;
    }
    // Names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::vector<std::string> Lines(const std::filesystem::path& p) {
        std::vector<std::string> lines;
        std::istringstream in(Read(p));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static void Write(const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace Brimly::Support
