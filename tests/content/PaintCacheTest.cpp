// The paint cache: a picture or a sound is painted once and read back afterwards; a file that
// is broken, cut short, of another painter's version or of another size is painted again and
// replaced, never used; a picture made with PictureKit is painted only when first read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/PaintCache.h"
#include "content/PictureKit.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Brimly::Content;

class PaintCacheTest : public ::testing::Test {
  protected:
    PaintCacheTest() { PaintCache::UseFolder(folder_); }
    ~PaintCacheTest() override { PaintCache::UseFolder({}); }
    // A 3 x 2 picture whose bytes count up from `seed`, and how often it was painted.
    std::vector<std::uint8_t> Picture(int seed = 0) {
        return PaintCache::Picture("Steps", 3, 2, [&] {
            ++painted_;
            std::vector<std::uint8_t> px(24);
            for (std::size_t i = 0; i < px.size(); ++i)
                px[i] = static_cast<std::uint8_t>(seed + static_cast<int>(i));
            return px;
        });
    }
    fs::path File() const {
        for (const auto& e : fs::directory_iterator(folder_ / "paint-cache"))
            if (e.path().filename().string().rfind("picture-", 0) == 0 &&
                e.path().extension() == ".bin")
                return e.path();
        return {};
    }
    static std::string Read(const fs::path& f) { return Brimly::Support::ScratchFolder::Read(f); }
    static void Write(const fs::path& f, const std::string& bytes) {
        Brimly::Support::ScratchFolder::Write(f, bytes);
    }

    Brimly::Support::ScratchFolder scratch_{"brimly-paint"};
    const fs::path folder_ = scratch_.path();
    int painted_ = 0;
};

TEST_F(PaintCacheTest, PaintsOnceAndReadsTheFileAfterwards) {
    const auto first = Picture();
    EXPECT_EQ(painted_, 1);
    ASSERT_FALSE(File().empty());
    const auto again = Picture(100);  // a painter that would paint otherwise is not asked
    EXPECT_EQ(painted_, 1);
    EXPECT_EQ(again, first);
}

TEST_F(PaintCacheTest, ABrokenOrStaleFileIsPaintedAgainAndReplaced) {
    Picture();
    const fs::path file = File();
    const std::string good = Read(file);
    // The header: 8 bytes of magic, 24 of the painter's version, width, height, length, checksum.
    const std::vector<std::pair<std::string, std::function<std::string(std::string)>>> damage{
        {"a payload byte flipped",
         [](std::string s) {
             s.back() = static_cast<char>(s.back() ^ 1);
             return s;
         }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 5); }},
        {"a byte too many", [](std::string s) { return s + "x"; }},
        {"another painter's version",
         [](std::string s) {
             s[8] = static_cast<char>(s[8] ^ 0x20);
             return s;
         }},
        {"another size",
         [](std::string s) {
             s[32] = 4;
             return s;
         }},
        {"not a cache file", [](std::string) { return std::string("hello"); }},
        {"empty", [](std::string) { return std::string(); }},
    };
    for (const auto& [what, spoil] : damage) {
        Write(file, spoil(good));
        painted_ = 0;
        const auto px = Picture(7);
        EXPECT_EQ(painted_, 1) << what;
        EXPECT_EQ(px[0], 7) << what << ": the new painting, not the file";
        EXPECT_EQ(Read(file).size(), good.size()) << what << ": the file is replaced";
        painted_ = 0;
        EXPECT_EQ(Picture(9), px) << what;
        EXPECT_EQ(painted_, 0) << what << ": and read back";
        Write(file, good);
    }
}

// The files the build painted beside the program: read when the data folder holds none (a
// first start paints nothing and writes nothing), never trusted when broken, never written.
TEST_F(PaintCacheTest, AFirstStartReadsTheShippedFilesAndNeverWritesThem) {
    Brimly::Support::ScratchFolder built{"brimly-shipped"};
    PaintCache::UseFolder(built.path());
    const auto shipped = Picture(5);
    ASSERT_EQ(painted_, 1);
    ASSERT_TRUE(fs::exists(built.path() / "paint-cache"));
    const fs::path file = fs::directory_iterator(built.path() / "paint-cache")->path();
    const std::string good = Read(file);
    PaintCache::UseFolder(folder_);
    PaintCache::UseShipped(built.path());
    painted_ = 0;
    EXPECT_EQ(Picture(9), shipped);
    EXPECT_EQ(painted_, 0);
    EXPECT_FALSE(fs::exists(folder_ / "paint-cache")) << "nothing copied into the data folder";

    std::string spoilt = good;
    spoilt.back() = static_cast<char>(spoilt.back() ^ 1);
    Write(file, spoilt);
    EXPECT_EQ(Picture(9)[0], 9) << "a broken shipped file is painted anew";
    EXPECT_EQ(painted_, 1);
    EXPECT_EQ(Read(file), spoilt) << "and left as it was";
    Write(file, good);
    painted_ = 0;
    EXPECT_EQ(Picture(11)[0], 9) << "the data folder's own file comes first";
    EXPECT_EQ(painted_, 0);
    PaintCache::UseShipped({});
}

TEST_F(PaintCacheTest, SoundsKeepTheirSamples) {
    int made = 0;
    auto sound = [&] {
        return PaintCache::Sound("Beep", 5, [&] {
            ++made;
            return std::vector<std::int16_t>{0, 1200, -32767, 32767, -5};
        });
    };
    const auto first = sound();
    const auto second = sound();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(second, first);
    // Asked for at another length, the file is not this sound: made again.
    const auto longer = PaintCache::Sound("Beep", 6, [&] {
        ++made;
        return std::vector<std::int16_t>{1, 2, 3, 4, 5, 6};
    });
    EXPECT_EQ(made, 2);
    EXPECT_EQ(longer.size(), 6u);
}

TEST_F(PaintCacheTest, APictureIsPaintedWhenFirstRead) {
    int calls = 0;
    auto texture = PictureKit::Paint(4, 4, "Lazy", [&calls](float x, float) {
        ++calls;
        return Color(x / 4.0f, 0.0f, 1.0f, 1.0f);
    });
    EXPECT_EQ(calls, 0);
    const Color c = texture->GetPixel(1, 0);
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(texture->rgba().size(), 64u);
    EXPECT_EQ(texture->rgba()[4], 96);  // x = 1.5: 1.5 / 4 x 255, rounded
    EXPECT_FLOAT_EQ(c.r, 96.0f / 255.0f);
    EXPECT_EQ(texture->rgba()[6], 255);
    texture->GetPixel(3, 3);
    EXPECT_EQ(calls, 16);  // painted once
}

}  // namespace
