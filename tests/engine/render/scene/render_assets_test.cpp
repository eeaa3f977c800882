// Meshes, materials and textures by name: shared instances, per-renderer copies, strict
// material files and scene loads that fail at the field's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/errors.h"
#include "engine/render/scene/rendering.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks how names in scenes and code turn into shared meshes, materials and textures, and how a
// bad name or file is reported. One fixture reads the project's asset folder through a world; the
// other writes material files to a scratch folder and loads them both directly and through a
// scene. A renderer draws its shared material until material() gives it a copy of its own, and the
// tests compare pointers to tell the two apart. The last test uses RenderAssets without a world,
// to follow the release callback through the service's destruction.
WorldOptions assets_at(const fs::path& dir) {
    WorldOptions o;
    o.assets = dir;
    return o;
}

// Hands back the text of the LoadError so a table of cases can search it. Other exception types
// are not caught here and fail the test.
std::string load_error(testing::World& world, const std::string& json) {
    try {
        world.load_objects(json);
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

// The two references are taken from the world, so it has to stay declared above them. A new world
// for each test also means that a shared material changed in one test does not carry over to the
// next.
class RenderAssetsTest : public ::testing::Test {
protected:
    bool registered = (register_engine_rendering(), true);  // before the world is built
    testing::World world{assets_at(SEPAR_ASSET_DIR)};
    RenderSystem& rendering = install_rendering(world);
    RenderAssets& assets = render_assets(world);
};

TEST_F(RenderAssetsTest, MaterialFilesLoadOnceWithTheirShaderTextureAndFloats) {
    const auto night = assets.material("night_vision");
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(night->shader, render::Shader::NightVision);
    // The second argument is the fallback for a float the material lacks. At -1 it cannot be
    // mistaken for the expected 1, so a missing entry fails the check.
    EXPECT_FLOAT_EQ(night->floats.get("_Progress", -1), 1.0f);
    EXPECT_FLOAT_EQ(night->floats.get("_Strength", -1), 1.0f);
    EXPECT_EQ(assets.material("night_vision"), night);  // shared

    const auto particle = assets.material("particle_additive");
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->shader, render::Shader::Additive);
    ASSERT_NE(particle->texture, nullptr);
    EXPECT_EQ(particle->texture->width, 128);
    EXPECT_EQ(particle->texture, assets.texture("circle"));  // the texture cache shares it too

    const auto ground = assets.material("checker_ground");
    ASSERT_NE(ground, nullptr);
    // Tiling fills the first two numbers and offset the last two: here 10 by 10 with no shift.
    EXPECT_EQ(ground->texture_scale_offset, Vec4(10, 10, 0, 0));

    // Every material shipped in assets/materials loads.
    for (const auto& entry : fs::directory_iterator(fs::path(SEPAR_ASSET_DIR) / "materials")) {
        if (entry.path().extension() != ".json") continue;
        // The stem is the material's id, so "night_vision.json" is asked for as "night_vision".
        // The nested checks catch both an exception and a null result, and the path says which
        // file it was.
        EXPECT_NO_THROW(EXPECT_NE(assets.material(entry.path().stem().string()), nullptr)) << entry.path();
    }

    // An unknown material comes back as null, whereas a file that exists but is wrong throws, as
    // the scratch-folder test shows.
    EXPECT_EQ(assets.material("no_such_material"), nullptr);
    EXPECT_EQ(assets.material("../scenes/Startup"), nullptr);  // ids stay inside materials/
    // The two texture lookups differ just in how they treat an unknown name: texture() throws and
    // find_texture() answers null.
    EXPECT_THROW(assets.texture("no_such_texture"), LoadError);
    EXPECT_EQ(assets.find_texture("no_such_texture"), nullptr);
}

TEST_F(RenderAssetsTest, OwnMaterialCopyLeavesTheSharedOneUntouched) {
    // The first two renderers name the same material, to show sharing; the third names none, to
    // show what material() starts from.
    world.load_objects(R"([
        {"name": "a", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "default"}]},
        {"name": "b", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "default"}]},
        {"name": "c", "components": [{"type": "MeshRenderer", "mesh": "box"}]}
    ])");
    MeshRenderer& a = *world.object("a").get_component<MeshRenderer>();
    MeshRenderer& b = *world.object("b").get_component<MeshRenderer>();
    MeshRenderer& c = *world.object("c").get_component<MeshRenderer>();
    const auto shared = assets.material("default");
    EXPECT_EQ(a.shared_material(), shared.get());
    EXPECT_EQ(a.drawn_material(), b.drawn_material());
    EXPECT_EQ(a.drawn_mesh(), b.drawn_mesh());  // one box for everyone

    // This first call makes the copy; the calls after it return the same one, so both changes land
    // on a's material and b still draws the shared one.
    a.material().color = Color{1, 0, 0, 1};
    a.material().floats.set("_Progress", 0.5f);
    EXPECT_TRUE(a.has_own_material());
    EXPECT_EQ(&a.material(), a.drawn_material());  // the copy is made once, then drawn
    EXPECT_EQ(a.drawn_material()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(a.shared_material(), shared.get());
    EXPECT_EQ(shared->color, (Color{1, 1, 1, 1}));
    // Getting the fallback back proves that the float set on the copy never reached the shared
    // material.
    EXPECT_FLOAT_EQ(shared->floats.get("_Progress", -1), -1.0f);
    EXPECT_EQ(b.drawn_material(), shared.get());

    // Changing the shared material changes everyone who has no copy of their own.
    b.shared_material()->color = Color{0, 0, 1, 1};
    EXPECT_EQ(assets.material("default")->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(a.drawn_material()->color, (Color{1, 0, 0, 1}));
    // This is the cached instance itself, so the blue would otherwise stay for the rest of the
    // test.
    shared->color = Color{1, 1, 1, 1};

    // No material: the copy starts as white Lit.
    EXPECT_EQ(c.shared_material(), nullptr);
    EXPECT_EQ(c.drawn_material(), nullptr);
    EXPECT_EQ(c.material().shader, render::Shader::Lit);

    // A copy of the object copies the own material, apart from its source.
    SceneObject* copy = world.instantiate(world.object("a").ref()).get();
    ASSERT_NE(copy, nullptr);
    MeshRenderer& ac = *copy->get_component<MeshRenderer>();
    // A different pointer with the same red: the new object has its own copy of the values, so a
    // later change to one does not show on the other.
    EXPECT_NE(ac.drawn_material(), a.drawn_material());
    EXPECT_EQ(ac.drawn_material()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ac.shared_material(), shared.get());

    // Meshes and materials made in code.
    std::shared_ptr<Mesh> mesh = assets.create_mesh("pyramid");
    render::Material green;
    green.color = Color{0, 1, 0, 1};
    b.mesh = mesh;
    // The new shared material is copied from green, so changing that local variable afterwards
    // would not affect b.
    b.set_material(MaterialRef(std::make_shared<render::Material>(green)));
    EXPECT_EQ(b.drawn_mesh(), mesh.get());
    EXPECT_EQ(b.drawn_material()->color, (Color{0, 1, 0, 1}));
    // A mesh created under a name can be found by it, which lets c refer to it by name below.
    EXPECT_EQ(assets.mesh("pyramid"), mesh);
    c.mesh = MeshRef("pyramid");
    EXPECT_EQ(c.drawn_mesh(), mesh.get());
}

TEST_F(RenderAssetsTest, UnknownNamesFailTheLoadAtTheFieldsPath) {
    struct Case {
        const char* json;
        const char* path;
        const char* what;
    };
    // Paths count from 0, and a lone object still gets index 0 as though it stood in an array. An
    // unknown key is reported at the object holding it, so the misspelt one stops at bursts/0 and
    // is named in the message instead.
    const Case cases[] = {
        {R"({"name": "x", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]})",
         "snippet: /0/components/0/mesh: ", "no mesh named \"teapot\""},
        {R"({"name": "x", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "chrome"}]})",
         "snippet: /0/components/0/material: ", "no material named \"chrome\""},
        {R"({"name": "x", "components": [{"type": "Camera", "post_effect": "thermal"}]})",
         "snippet: /0/components/0/post_effect: ", "no material named \"thermal\""},
        {R"({"name": "x", "components": [{"type": "MeshRenderer", "mesh": 3}]})",
         "snippet: /0/components/0/mesh: ", "expected a string"},
        {R"({"name": "x", "components": [{"type": "Camera", "clear_flags": "sky"}]})",
         "snippet: /0/components/0/clear_flags: ", "expected one of \"skybox\""},
        {R"({"name": "x", "components": [{"type": "ParticleSystem", "bursts": [{"time": 1, "cout": 3}]}]})",
         "snippet: /0/components/0/bursts/0: ", "unknown key \"cout\""},
        {R"({"name": "x", "components": [{"type": "ParticleSystem", "shape": "donut"}]})",
         "snippet: /0/components/0/shape: ", "expected one of \"sphere\", \"cone\", \"box\""},
    };
    for (const Case& c : cases) {
        const std::string error = load_error(world, c.json);
        // Path and message are joined before the search, so the message must follow its path
        // directly; finding the two apart is not enough.
        EXPECT_NE(error.find(std::string(c.path) + c.what), std::string::npos) << error;
        EXPECT_EQ(world.find("x"), nullptr);  // nothing of a failed load stays
    }
}

// Material files in a scratch assets folder of their own.
class MaterialFiles : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's files. The texture recipe is copied in because the valid material further down names
    // it, and overwriting copes with a folder left from an earlier run.
    MaterialFiles() {
        dir = fs::temp_directory_path() / ("separ_materials_" + std::to_string(::getpid()));
        fs::create_directories(dir / "materials");
        fs::create_directories(dir / "textures");
        fs::copy_file(fs::path(SEPAR_ASSET_DIR) / "textures" / "white.json", dir / "textures" / "white.json",
                      fs::copy_options::overwrite_existing);
    }
    ~MaterialFiles() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything loads it.
        std::ofstream(dir / "materials" / (name + ".json")) << text;
    }

    bool registered = (register_engine_rendering(), true);
    fs::path dir;
};

TEST_F(MaterialFiles, StrictErrorsNameTheFileAndJsonPath) {
    struct Case {
        const char* text;
        const char* error;  // after "<file>: "
    };
    // Paths inside a material file use dots and brackets, as in color[1], unlike the slashes of
    // scene paths. A fault in the file's outermost value is reported as (top).
    const Case cases[] = {
        {R"({"color": [1, 2, 0]})", "color[1]: expected a number from 0 to 1, got 2"},
        {R"({"colour": [1, 1, 1]})", "colour: unknown key"},
        {R"({"shader": "glass"})", "shader: expected one of: lit, unlit, unlit_transparent, additive, copy, "
                                   "night_vision, water, got \"glass\""},
        {R"({"texture": "nowhere"})", "texture: texture \"nowhere\" cannot be made"},
        {R"({"texture": 4})", "texture: expected a texture recipe name or null"},
        {R"({"floats": {"_Progress": "half"}})", "floats._Progress: expected a number"},
        {R"({"tiling": [1]})", "tiling: expected an array of 2 numbers, got [1]"},
        {R"([1, 2])", "(top): expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("broken", c.text);
        testing::World world{assets_at(dir)};  // a fresh cache each time
        const std::string file = (dir / "materials" / "broken.json").string();
        try {
            render_assets(world).material("broken");
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the file and path.
            EXPECT_EQ(std::string(e.what()).rfind(file + ": " + c.error, 0), 0u) << e.what();
        }
        // In a scene load the same message comes after the field's path.
        try {
            // The same world has already failed on this material once, so the second attempt must
            // report the error again, not find something half loaded.
            world.load_objects(R"({"name": "x", "components": [{"type": "MeshRenderer", "material": "broken"}]})");
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("snippet: /0/components/0/material: material \"broken\" cannot be loaded: ", 0), 0u)
                << what;
            EXPECT_NE(what.find(file + ": " + c.error), std::string::npos) << what;
        }
    }
    // The hex colour ends in 80, which is 128, so alpha is 128 / 255, about 0.502. Tiling and
    // offset join into (2, 3, 0.5, 0).
    write("fine", R"({"shader": "unlit_transparent", "color": "#ff000080", "texture": "white",
                      "tiling": [2, 3], "offset": [0.5, 0], "floats": {"_Progress": 0.25}})");
    testing::World world{assets_at(dir)};
    const auto m = render_assets(world).material("fine");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, render::Shader::UnlitTransparent);
    EXPECT_NEAR(m->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m->texture_scale_offset, Vec4(2, 3, 0.5f, 0));
    EXPECT_FLOAT_EQ(m->floats.get("_Progress", 0), 0.25f);
    ASSERT_NE(m->texture, nullptr);
}

TEST(RenderAssetsMeshes, PrimitivesAreSharedAndCodeMeshesAreReportedWhenTheyGo) {
    // Declared before the service so that it outlives it: the callback still writes here while the
    // service is being destroyed.
    std::vector<const Mesh*> released;
    auto assets = std::make_unique<RenderAssets>(fs::path());
    assets->on_mesh_released([&](const Mesh* m) { released.push_back(m); });
    for (const char* name : {"box", "sphere", "cylinder", "capsule", "cone", "plane", "quad"}) {
        const auto m = assets->mesh(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_FALSE(m->triangles.empty()) << name;
        // The local pointer goes at the end of each round, yet no primitive is reported then,
        // because the service keeps its own reference.
        EXPECT_EQ(assets->mesh(name), m) << name;
    }
    EXPECT_EQ(assets->mesh("teapot"), nullptr);
    const Mesh* gone = nullptr;
    {
        std::shared_ptr<Mesh> temp = assets->create_mesh();
        // Kept purely as an address to compare with; the mesh is gone when the block ends, so it
        // must not be dereferenced.
        gone = temp.get();
    }
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], gone);
    // The service going reports its primitives, so a renderer can forget them.
    const Mesh* box = assets->mesh("box").get();
    assets.reset();
    // One mesh made in code plus the seven primitives makes 8; the unknown name returned null and
    // adds nothing.
    EXPECT_EQ(released.size(), 8u);
    EXPECT_NE(std::find(released.begin(), released.end(), box), released.end());
}

}  // namespace
}  // namespace engine
