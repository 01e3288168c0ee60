#ifndef VELMORA_TESTS_FILE_TEST_SUPPORT_H
#define VELMORA_TESTS_FILE_TEST_SUPPORT_H

// A temporary folder removed with its content, and a guard that gives the
// process its working folder back, for the file tests.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace filetest
{

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-files-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            Path = buf.data();
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!Path.empty())
            std::filesystem::remove_all(Path, ec);
    }
    const std::string& path() const { return Path; }
    std::string operator/(const std::string& name) const { return Path + "/" + name; }

    //! Writes bytes to name below the folder (folders made as needed).
    void write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path p = Path + "/" + name;
        std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f)
            return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string read(const std::string& name) const
    {
        std::string out;
        FILE* f = std::fopen((Path + "/" + name).c_str(), "rb");
        if (!f)
            return out;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
            out.append(buf, n);
        std::fclose(f);
        return out;
    }

private:
    std::string Path;
};

class WorkingFolderGuard
{
public:
    WorkingFolderGuard() : Saved(std::filesystem::current_path()) {}
    ~WorkingFolderGuard()
    {
        std::error_code ec;
        std::filesystem::current_path(Saved, ec);
    }

private:
    std::filesystem::path Saved;
};

} // namespace filetest

#endif
