/*
 * Keeps the list of bake steps and runs those whose results are out of date. BakeStep constructors
 * fill the list while the program starts; BakeAll then goes through it by stage and compares a
 * digest of each source with the stamp left by the last good bake.
 */
#include "tools/bake/bake_step.h"

#include <atomic>

#include "engine/assets/content.h"
#include "engine/base/crypto.h"
#include "engine/base/files.h"
#include "engine/base/log.h"

namespace velk::bake {
namespace {

struct Step {
    std::string folder;
    BakeStep::Bake bake;
    std::vector<std::string> inputs;
};

// A static inside a function is made on first use, so steps defined in other source files can
// register before this file's own statics exist. The multimap sorts by stage and allows several
// steps in one.
std::multimap<Stage, Step>& Steps() {
    static std::multimap<Stage, Step> steps;
    return steps;
}

std::string SourceOf(const std::string& name) { return engine::ReadContentFile(name + ".yaml").value_or(""); }

std::string DigestOfInputs(const Step& step) {
    // Read once per process. With the baker's own library in the digest, a rebuilt baker makes old
    // stamps invalid.
    static const std::string baker =
        engine::Md5Hex(engine::ReadFile(engine::ProgramFolder() / "lib/libvelk-bake.so").value_or(""));
    std::string all = baker;
    for (const std::string& folder : step.inputs) {
        for (const std::string& name : engine::ListContent(folder)) all += SourceOf(name);
    }
    return engine::Md5Hex(all);
}

}  // namespace

BakeStep::BakeStep(Stage stage, std::string folder, Bake bake, std::vector<std::string> inputs) {
    Steps().emplace(stage, Step{std::move(folder), bake, std::move(inputs)});
}

void WriteBaked(std::string_view name, std::string_view contents) {
    engine::WriteFile(engine::BakedFolder() / name, contents);
}

bool NamesType(const std::string& name, std::string_view type) {
    const engine::Value* file = engine::FindContent(name);
    return file && (*file)["type"].AsText() == type;
}

bool BakeAll() {
    std::atomic<int> errors = 0;
    auto counting =
        engine::ListenToLog([&](engine::LogLevel level, auto) { errors += level == engine::LogLevel::Error; });
    for (const auto& [stage, step] : Steps()) {
        std::string inputs = DigestOfInputs(step);
        for (const std::string& name : engine::ListContent(step.folder)) {
            // A suffix, so that a file and a folder of the same name keep apart.
            std::filesystem::path stamp = engine::BakedFolder() / "stamps" / (name + ".stamp");
            std::string digest = engine::Md5Hex(inputs + SourceOf(name));
            // Without a stamp file the optional is empty and equals no digest, so a new file is
            // baked.
            if (engine::ReadFile(stamp) == digest) continue;
            int errorsBefore = errors;
            step.bake(name);
            // Only a bake that added no error gets its digest stamped. A faulty file is thus
            // baked, and its errors logged, again on the next run.
            engine::WriteFile(stamp, errors == errorsBefore ? digest : "");
        }
    }
    return errors == 0;
}

}  // namespace velk::bake
