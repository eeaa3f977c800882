// Scene and template files a hostile tester would write: each fails with one message on
// one line that names the file and the JSON path, and leaves nothing half-built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/json_reader.h"
#include "engine/log.h"
#include "test_components.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Each object adds two JSON levels, itself and its children array. 260 objects are thus about 520
// levels deep, under the JSON limit of 600 but over the object limit of 256, while 50000 hit the
// JSON limit first. That is how the table reaches the two messages separately.
std::string nested_children(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

std::string scene(const std::string& objects) { return R"({"name": "Bad", "objects": [)" + objects + "]}"; }

// One row of the table: the files to write and the pieces of text the resulting error must
// contain. The name becomes part of the test's name, so it must be unique and made only of letters
// and digits.
struct BadFile {
    const char* name;
    std::string scene;                                         // scenes/Bad.json
    std::vector<std::pair<std::string, std::string>> templates;  // templates/<path>.json
    std::vector<const char*> message;                          // parts the message holds
};

// GoogleTest finds this by its name and prints the row's name in place of a dump of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// Each Persian letter takes two bytes in UTF-8, so shortening by bytes could split one. It must
// stay above the table, which uses it during static initialisation, and that runs in order of
// definition within a file.
const std::string kLongPersian = "سلام دنیا سلام دنیا سلام دنیا سلام دنیا";

// The instance rows form cycles of one and two templates, and one that closes through a
// component's reference; the message spells out the chain and names the file where it closes, not
// the scene. The number rows separate values no double can hold, such as 1e400, from those that
// fit a double but not a float, such as -1e39.
const BadFile kBadFiles[] = {
    {"SelfInstance",
     scene(R"({"instance": "fx/Self"})"),
     {{"fx/Self", R"({"name": "Self", "children": [{"instance": "fx/Self"}]})"}},
     {"templates/fx/Self.json: /children/0/instance: template \"fx/Self\" instances itself: fx/Self -> fx/Self"}},
    {"MutualInstances",
     scene(R"({"name": "x", "children": [{"instance": "fx/A"}]})"),
     {{"fx/A", R"({"name": "A", "children": [{"instance": "fx/B"}]})"},
      {"fx/B", R"({"name": "B", "children": [{"name": "c", "children": [{"instance": "fx/A"}]}]})"}},
     {"templates/fx/B.json: /children/0/children/0/instance: template \"fx/A\" instances itself: fx/A -> fx/B -> fx/A"}},
    {"ReferenceBackUpTheInstances",
     scene(R"({"instance": "fx/A"})"),
     {{"fx/A", R"({"name": "A", "children": [{"instance": "fx/B"}]})"},
      {"fx/B", R"({"name": "B", "components": [{"type": "Recorder", "target": {"template": "fx/A"}}]})"}},
     {"templates/fx/B.json: /components/0/target: template \"fx/A\" is still being built (fx/A -> fx/B -> fx/A)"}},
    {"ObjectsTooDeep", scene(nested_children(260)), {}, {"Bad.json: /objects/0", "objects nested deeper than 256 levels"}},
    {"FiftyThousandChildren", scene(nested_children(50000)), {}, {"Bad.json: /objects/0", "nested deeper than 600 levels"}},
    {"ValueTooDeep",
     scene(R"({"name": "a", "components": [{"type": "Recorder", "health": )" + std::string(100000, '[') +
           std::string(100000, ']') + "}]}"),
     {},
     {"Bad.json: /objects/0/components/0/health", "nested deeper than 600 levels"}},
    {"NumberBeyondADouble", scene(R"({"name": "a", "position": [0, 1e400, 0]})"), {},
     {"Bad.json: /objects/0/position/1: expected a number within the range of a double, got 1e400"}},
    {"NumberBeyondAFloat", scene(R"({"name": "a", "components": [{"type": "Recorder", "speed": -1e39}]})"), {},
     {"Bad.json: /objects/0/components/0/speed: expected a number from -3.40282e+38 to 3.40282e+38, got number -1e+39"}},
    {"NumberBeyondADoubleInATemplate", scene(R"({"instance": "fx/Far"})"),
     {{"fx/Far", R"({"name": "Far", "scale": [1, 1, 1e999]})"}},
     {"templates/fx/Far.json: /scale/2: expected a number within the range of a double"}},
    {"DuplicateKey", scene(R"({"name": "a", "components": [{"type": "Recorder", "health": 1, "health": 2}]})"), {},
     {"Bad.json: /objects/0/components/0/health: duplicate key"}},
    {"InstanceOutsideTheAssets", scene(R"({"instance": "../../../etc/passwd"})"), {},
     {"Bad.json: /objects/0/instance", "\"../../../etc/passwd\": expected a path inside the templates folder"}},
    {"InstanceByAbsolutePath", scene(R"({"instance": "/etc/passwd"})"), {},
     {"Bad.json: /objects/0/instance", "expected a path inside the templates folder"}},
    {"TemplateReferenceOutsideTheAssets",
     scene(R"({"name": "a", "components": [{"type": "Recorder", "target": {"template": "fx/../../x"}}]})"), {},
     {"Bad.json: /objects/0/components/0/target", "expected a path inside the templates folder"}},
    {"ControlCharactersInAKey", scene("{\"name\": \"a\", \"bad\\u0007key\\r\\n\": 1}"), {},
     {R"(Bad.json: /objects/0/bad\x07key\r\n: unknown key "bad\x07key\r\n")"}},
    {"LongPersianValueIsCutBetweenLetters",
     scene(R"({"name": "a", "components": [{"type": "Recorder", "label": [")" + kLongPersian + R"("]}]})"), {},
     {"/objects/0/components/0/label: expected a string, got array [\"سلام"}},
    {"NullShownOnce", scene(R"({"name": "a", "components": [{"type": "Recorder", "health": null}]})"), {},
     {"expected an integer, got null"}},
};

class BadFiles : public ::testing::TestWithParam<BadFile> {
protected:
    // Process id and test name give each test its own folder, and clearing it first removes
    // leftovers of a run that died. The name of a parameterised test contains a slash, so the path
    // can be nested and needs create_directories.
    BadFiles()
        : dir_(fs::temp_directory_path() / ("separ-bad-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        // The scenes use the Recorder component, so its type has to be known before one is loaded.
        register_test_components();
        // Loading by name goes through the build list, so "Bad" must be in it.
        write("build.json", R"({"scenes": ["Bad"]})");
    }
    ~BadFiles() override { fs::remove_all(dir_); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel) << text;
    }
    WorldOptions options() const {
        WorldOptions o;
        o.assets = dir_;
        return o;
    }
    // The message of loading scene "Bad", or "loaded".
    std::string load_message() {
        // A new world on each call, so a second load in the same test starts empty and reads the
        // files again. Only LoadError is turned into text; another exception escapes and fails the
        // test.
        World world(options());
        try {
            world.load_scene_now("Bad");
        } catch (const LoadError& e) {
            // Checked while the world still exists, since its destruction would hide any objects
            // left over.
            EXPECT_EQ(world.object_count(), 0u);  // nothing half-built is left behind
            return e.what();
        }
        return "loaded";
    }
    fs::path dir_;
};

TEST_P(BadFiles, FailWithOneLineNamingFileAndPath) {
    const BadFile& c = GetParam();
    write("scenes/Bad.json", c.scene);
    // Templates are written before loading because the scene refers to them by path, without
    // folder or extension: "fx/A" becomes templates/fx/A.json.
    for (const auto& [path, text] : c.templates) write("templates/" + path + ".json", text);
    const std::string message = load_message();
    for (const char* part : c.message) EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
    EXPECT_EQ(escape_text(message), message) << "a control character or a cut letter";
}

// The row name replaces the default index in the test's name, so a single case can be picked by a
// filter.
INSTANTIATE_TEST_SUITE_P(Table, BadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BadFiles, ScenesAndTemplatesLargerThanTheLimitAreRefusedUnread) {
    // The scene is far below the limit set further down and only the template exceeds it, with
    // more than 5000 bytes against 4096, so the error has to name the template.
    write("scenes/Bad.json", scene(R"({"instance": "fx/Big"})"));
    write("templates/fx/Big.json", R"({"name": "Big", "tag": ")" + std::string(5000, 'x') + R"("})");
    // The limit is global to the process. It is put back before the checks, so the second load and
    // later tests run with the usual one.
    const std::uintmax_t before = json_file_limit();
    set_json_file_limit(4096);
    const std::string message = load_message();
    set_json_file_limit(before);
    EXPECT_NE(message.find("templates/fx/Big.json: larger than the limit of 4096 bytes"), std::string::npos) << message;
    EXPECT_EQ(load_message(), "loaded");  // within the usual limit
}

TEST_F(BadFiles, SceneNamesStayInsideTheScenesFolder) {
    // Lies one level above the scenes folder, so "../Outside" would lead to a real file. The
    // refusal therefore has to come from checking the name and not from a file that is absent.
    write("Outside.json", R"({"name": "Outside"})");
    World world(options());
    for (const char* name : {"../Outside", "/etc/passwd", "a/../../Outside"}) {
        try {
            world.load_scene_now(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("expected a scene name of the build list"), std::string::npos)
                << e.what();
        }
    }
    // A file the user names is loaded as given.
    world.load_scene_file(dir_ / "Outside.json");
    // The same world has refused three names by now and must still be able to load a scene.
    EXPECT_EQ(world.scene_name(), "Outside");
}

}  // namespace
}  // namespace engine::test
