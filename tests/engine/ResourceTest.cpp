// Resources: file lookup, the texture cache, fonts and the audio facade, including what happens when a
// file is missing, broken or too large (a log line naming it and what is wrong, and the program goes on).
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/FileRead.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TableRow.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

using Resources = EngineTest;

// An output stream does not create directories and fails silently without them, so they are made
// first. The temporary stream closes at the end of its statement, which puts the bytes in the file
// before the caller reads it.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(Resources, FirstRootThatHasTheFileWinsThenSearchPathsInOrder) {
    const fs::path base = fs::path(::testing::TempDir()) / ("lf-engine-roots-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run could still hold files.
    fs::remove_all(base);
    WriteFile(base / "a/shared.txt", "from a");
    WriteFile(base / "b/shared.txt", "from b");
    WriteFile(base / "b/only-b.txt", "only b");
    WriteFile(base / "b/empty.txt", "");
    WriteFile(base / "b/res/extra.txt", "extra in b");
    WriteFile(base / "w/res/extra.txt", "extra in writable");
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoots({(base / "a").string(), (base / "b").string()});
    files->setWritablePath((base / "w").string());
    // This joins without a separator and relies on getWritablePath ending in a slash, although the
    // path was set without one. As it is added before "res/", the writable copy of extra.txt wins
    // over the one in root b.
    files->addSearchPath(files->getWritablePath() + "res/");
    files->addSearchPath("res/");

    struct Case {
        const char* name;
        // The optional keeps two outcomes apart: an empty file gives an empty string, a missing
        // one gives nullopt. Testing the bytes for emptiness would confuse them.
        std::optional<std::string> bytes;
    } cases[] = {{"shared.txt", "from a"},
                 {"only-b.txt", "only b"},
                 {"extra.txt", "extra in writable"},
                 {"empty.txt", ""},
                 {"missing.txt", std::nullopt}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.name));
        EXPECT_EQ(files->getFileData(c.name, ResourceKind::Script), c.bytes);
        EXPECT_EQ(files->isFileExist(c.name), c.bytes.has_value());
    }
    EXPECT_EQ(files->fullPathForFilename("only-b.txt"), (base / "b/only-b.txt").string());
    // A name that is not found comes back unchanged, so the result alone does not prove that the
    // file exists.
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "missing.txt");
    EXPECT_EQ(files->getWritablePath().back(), '/');
    fs::remove_all(base);
}

TEST_F(Resources, AFullPathFromARelativeRootFindsTheSameFileAgain) {
    const fs::path base =
        fs::path(::testing::TempDir()) / ("lf-engine-relative-" + std::to_string(::getpid()));
    fs::remove_all(base);
    WriteFile(base / "res/catalog.xml", "<ELM/>");
    // A trap: if the full path were the relative "res/catalog.xml", looking it up again below the
    // root "other" would reach this file.
    WriteFile(base / "other/res/catalog.xml", "wrong file");
    const fs::path cwd = fs::current_path();
    // The working directory belongs to the whole process. It is moved only while the relative
    // paths are handed over and put back before the first lookup, so roots resolved at lookup time
    // would miss the files.
    fs::current_path(base);
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoots({"res", "other"});
    files->setWritablePath("save");
    fs::current_path(cwd);  // what the roots mean was fixed when they were given

    const std::string full = files->fullPathForFilename("catalog.xml");
    EXPECT_EQ(full, (base / "res/catalog.xml").string());
    // The full path is absolute and must be taken as it is, not joined to a root again.
    EXPECT_EQ(files->getFileData(full, ResourceKind::Script), std::optional<std::string>("<ELM/>"));
    EXPECT_EQ(files->getFileData("catalog.xml", ResourceKind::Script), std::optional<std::string>("<ELM/>"));
    EXPECT_EQ(files->getWritablePath(), (base / "save").string() + "/");
    fs::remove_all(base);
}

TEST_F(Resources, TextureCacheLoadsOnceAndLogsOneLineForAMissingOrBrokenFile) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* box = cache->addImage("box.png");
    ASSERT_NE(box, nullptr);
    // The same pointer, not just an equal picture: the second call has to be answered from the
    // cache.
    EXPECT_EQ(cache->addImage("box.png"), box);
    EXPECT_EQ(box->getPixelsWide(), 40);
    EXPECT_EQ(box->getPixelsHigh(), 20);
    EXPECT_EQ(box->getImage().rgba[0], 255);  // red, opaque
    EXPECT_EQ(box->getImage().rgba[3], 255);

    // huge.png states 100,000 x 100,000 pixels: refused before 40 GB are asked for.
    for (const char* file : {"no-such-picture.png", "broken.png", "huge.png"}) {
        // Made anew for each file, so the counts below start from nothing.
        LogCapture log;
        EXPECT_EQ(cache->addImage(file), nullptr) << file;
        EXPECT_EQ(Sprite::create(file), nullptr) << file;
        // addImage and Sprite::create each add a line. The failure is not remembered in a way that
        // would silence the second attempt.
        ASSERT_EQ(log.lines().size(), 2u) << file;  // one line per failed call
        EXPECT_EQ(log.count(file), 2) << file;
    }
    // The failure does not break the cache or what it already holds.
    EXPECT_EQ(cache->addImage("box.png"), box);
}

// Each kind of resource has a size limit checked before the file is read; a picture or font that is
// there but cannot serve says what is wrong with it, and "cannot find" stays for one that is not there.
TEST_F(Resources, APictureThatIsThereButCannotServeSaysWhyInsteadOfCannotFind) {
    const ScratchDir dir("lf-engine-pictures");
    fs::create_directory(dir / "folder.png");
    // Opening a pipe for reading blocks until someone opens it for writing. The file type
    // therefore has to be checked before the open, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    std::ofstream(dir / "empty.png");
    std::ofstream(dir / "big.png") << "\x89PNG";
    // 64 << 20 is 67,108,864 bytes, so this file is one byte over the limit.
    fs::resize_file(dir / "big.png", (64 << 20) + 1);  // sparse: no disk space taken
    FileUtils::getInstance()->addResourceRoot(dir.string());
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"no-such-picture.png", "TextureCache: cannot find image no-such-picture.png"},
        {"folder.png", "TextureCache: cannot read image folder.png: not a regular file"},
        {"pipe.png", "TextureCache: cannot read image pipe.png: not a regular file"},
        {"big.png", "TextureCache: cannot read image big.png: larger than 64 MB"},
        {"empty.png", "TextureCache: cannot decode image empty.png: the file is empty"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].file));
        LogCapture log;
        EXPECT_EQ(TextureCache::getInstance()->addImage(cases[i].file), nullptr);
        // Comparing the whole list requires exactly one line with exactly this text, so an
        // additional "cannot find" would fail the row too.
        EXPECT_EQ(log.lines(), std::vector<std::string>{cases[i].line});
    }
}

TEST_F(Resources, AFontCutShortOrNoFontAtAllIsRefusedWithWhyAndTheDefaultFontServes) {
    const ScratchDir dir("lf-engine-fonts");
    // The test needs this system font: if it cannot be read, value() below throws.
    const std::string nanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    // Its table directory is whole, its glyphs are not: SDL_ttf would open it and draw nothing.
    std::ofstream(dir / "cut.ttf") << ReadWholeFile(nanum).value().substr(0, 1 << 20);
    std::ofstream(dir / "text.ttf") << "not a font at all";
    std::ofstream(dir / "big.ttf") << "\x00\x01\x00\x00";
    fs::resize_file(dir / "big.ttf", (64 << 20) + 1);
    FileUtils::getInstance()->addResourceRoot(dir.string());
    // Measured before any bad font is asked for, as the size a label in the default font must
    // have.
    const Size normal = LabelTTF::create("가나", "", 40)->getContentSize();
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"cut.ttf", "the file is cut short"},
        {"text.ttf", "not a TrueType or OpenType font"},
        {"big.ttf", "larger than 64 MB"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(RowLabel(i, cases[i].file));
        LogCapture log;
        // The same size as `normal` shows that the default font really took over, and that the
        // label was created and not refused.
        EXPECT_EQ(LabelTTF::create("가나", cases[i].file, 40)->getContentSize(), normal);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{std::string("LabelTTF: cannot open font ") + cases[i].file + " (" +
                                           cases[i].why + "), using the default font"});
    }
}

TEST_F(Resources, EmptyingTheCacheLeavesSpritesTheirTextures) {
    Sprite* sprite = Sprite::create("box.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    // The frame's end empties the autorelease pool, leaving the references of the sprite and the
    // cache.
    engine.step(1);
    Texture2D* used = sprite->getTexture();
    // The cache gives up its own references only. The sprite's texture survives with a count of 1,
    // while the next addImage for the same name has to load a new object.
    TextureCache::getInstance()->removeAllTextures();
    engine.step(1);
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
    ASSERT_EQ(sprite->getTexture(), used);
    EXPECT_EQ(used->getReferenceCount(), 1u) << "only the sprite holds it";
    EXPECT_EQ(used->getImage().width, 40);
    EXPECT_NE(TextureCache::getInstance()->addImage("box.png"), nullptr);

    Sprite* other = Sprite::createWithTexture(used, Rect(0, 0, 10, 5));
    EXPECT_EQ(other->getContentSize(), Size(10, 5));
    // The texture loaded two statements earlier is held by no sprite, so it goes. `used` is no
    // longer in the cache and is not affected.
    TextureCache::getInstance()->removeUnusedTextures();  // box.png is loaded anew and unused
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("box.png"), nullptr);
}

TEST_F(Resources, LabelsAreMeasuredWithTheRealFontAndABadFontFallsBackWithOneLogLine) {
    LabelTTF* two = LabelTTF::create("AA", "", 40);
    LabelTTF* four = LabelTTF::create("AAAA", "", 40);
    EXPECT_GT(two->getContentSize().width, 20);
    // Twice the letters take twice the width, give or take 2 pixels for rounding, which a fixed
    // guess at the size would not give.
    EXPECT_NEAR(four->getContentSize().width, 2 * two->getContentSize().width, 2);
    EXPECT_GT(two->getContentSize().height, 35);
    EXPECT_EQ(two->getContentSize().height, four->getContentSize().height);
    LabelTTF* korean = LabelTTF::create("안녕하세요", "", 40);
    // Five syllables at size 40 must average more than 30 pixels each.
    EXPECT_GT(korean->getContentSize().width, 150) << "Hangul needs the Korean font";

    // Wrapping: a box width breaks lines and fixes the width; rows are counted in the height.
    LabelTTF* wrapped =
        LabelTTF::create("가나다라마바사 아자차카타파하 가나다라마바사", "", 30, Size(200, 0));
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    ASSERT_GE(wrapped->getLines().size(), 2u);
    // Line height is taken to grow with the font size, so three quarters of the height at 40
    // serves for size 30. The box height of 0 leaves the label's height to follow its number of
    // lines.
    const float lineHeight = two->getContentSize().height * 30 / 40;
    EXPECT_NEAR(wrapped->getContentSize().height, lineHeight * float(wrapped->getLines().size()), 2);
    // Each line is measured again as a label of its own, so a line that sticks out of the box is
    // found even though the wrapped label always reports 200.
    for (const std::string& line : wrapped->getLines())
        EXPECT_LE(LabelTTF::create(line, "", 30)->getContentSize().width, 200) << line;
    // Line breaks in the text split it even without a box width.
    LabelTTF* rows = LabelTTF::create("one\ntwo\nthree", "", 40);
    EXPECT_EQ(rows->getLines(), (std::vector<std::string>{"one", "two", "three"}));

    LogCapture log;
    LabelTTF* bad = LabelTTF::create("AA", "no-such-font.ttf", 40);
    LabelTTF* again = LabelTTF::create("AAAA", "no-such-font.ttf", 40);
    // This file exists, unlike the font above, so it fails when opened as a font and not when
    // looked up.
    LabelTTF* broken = LabelTTF::create("AA", "broken.png", 40);  // not a font at all
    EXPECT_EQ(bad->getContentSize(), two->getContentSize());
    EXPECT_EQ(again->getContentSize(), four->getContentSize());
    EXPECT_EQ(broken->getContentSize(), two->getContentSize());
    EXPECT_EQ(log.count("no-such-font.ttf"), 2) << "one line per label";
    EXPECT_EQ(log.count("broken.png"), 1);
    // Two lines for the missing font and one for the broken file. The earlier labels add none,
    // since the capture began after them.
    EXPECT_EQ(log.lines().size(), 3u);
    LabelTTF* bundled = LabelTTF::create("AA", "nanum.ttf", 40);  // not among the fixtures
    EXPECT_EQ(bundled->getContentSize(), two->getContentSize());
    EXPECT_EQ(log.lines().size(), 3u) << "the bundled font's name falls back quietly";
    // A new text is measured again with the font the label fell back to.
    bad->setString("AAAA");
    EXPECT_EQ(bad->getContentSize(), four->getContentSize());
}

TEST_F(Resources, ABundledNanumFontIsTheDefaultFont) {
    // Named by the process, so runs of the test in other builds at the same time keep their own copy.
    const fs::path root = fs::path(::testing::TempDir()) / ("lf-engine-font-" + std::to_string(::getpid()));
    fs::create_directories(root);
    fs::copy_file("/usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf", root / "nanum.ttf",
                  fs::copy_options::overwrite_existing);
    // Taken before the root is added, to show that the system's font is the default until a
    // bundled one can be found.
    EXPECT_EQ(LabelTTF::create("AA", "", 40)->getFontPath(),
              "/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
    FileUtils::getInstance()->addResourceRoot(root.string());
    // The empty name and the bundled name lead to the same file. The default is looked up again
    // after a root is added; keeping the path found above would fail here.
    for (const char* name : {"", "nanum.ttf"})
        EXPECT_EQ(LabelTTF::create("AA", name, 40)->getFontPath(), (root / "nanum.ttf").string()) << name;
    fs::remove_all(root);
}

TEST_F(Resources, AudioFacadeForwardsEveryCallAndReportsItByName) {
    std::vector<std::string> seen;
    AudioEngine* audio = AudioEngine::getInstance();
    // The observer writes to a local of this test, so it must not be called once the test has
    // returned.
    audio->setObserver([&](const AudioOp& op) { seen.push_back(op.op + ":" + op.file); });
    audio->playBackgroundMusic("bgm.ogg", true);
    // Out of range on purpose, like the -1 for effects below: the volumes end up as 1 and 0.
    audio->setBackgroundMusicVolume(1.5f);
    unsigned a = audio->playEffect("a.wav");
    unsigned b = audio->playEffect("b.wav", true);
    audio->stopEffect(a);
    audio->preloadEffect("c.wav");
    audio->unloadEffect("c.wav");
    audio->pauseBackgroundMusic();
    // Queries are not reported, which is why the list of operations below has no entry for them.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->setEffectsVolume(-1);
    audio->stopAllEffects();
    audio->stopBackgroundMusic();

    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    RecordingAudioBackend& rec = engine.audio();
    EXPECT_EQ(rec.music(), "bgm.ogg");
    EXPECT_TRUE(rec.musicLoops());
    EXPECT_FLOAT_EQ(rec.musicVolume(), 1.0f) << "volume is clamped";
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    // The backend still knows the effect after everything was stopped, so its file and loop flag
    // can be read here.
    EXPECT_EQ(rec.effects().at(b).file, "b.wav");
    EXPECT_TRUE(rec.effects().at(b).loop);
    // Stopping all effects does not add ids to this list: b is no longer playing but is not
    // listed.
    EXPECT_EQ(rec.stoppedIds(), std::vector<unsigned>{a});
    EXPECT_TRUE(rec.playingEffects().empty());
    // The one preloaded effect was unloaded again.
    EXPECT_TRUE(rec.preloaded().empty());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "music-play:bgm.ogg", "music-volume:", "effect-play:a.wav", "effect-play:b.wav",
                        "effect-stop:", "preload:c.wav", "unload:c.wav",
                        "music-pause:", "music-resume:", "effect-pause-all:", "effect-resume-all:",
                        "effect-volume:", "effect-stop-all:", "music-stop:"}));
    // The backend received as many operations as the observer was told of: 14 on each side.
    ASSERT_EQ(rec.ops().size(), seen.size());

    // Without a backend every call still answers and nothing plays.
    audio->setBackend(nullptr);
    // 0 is the id for "nothing plays", which is why a real effect's id was required to differ from
    // 0 above.
    EXPECT_EQ(audio->playEffect("a.wav"), 0u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The backend belongs to the engine and is put back for whatever runs after this test.
    audio->setBackend(&rec);
}

}  // namespace
}  // namespace lf::test
