// The app programs behind the apps layer's program seam (TAppProgramOps).
#include "system/sys_app_program.h"

#include "language/eval.h"
#include "language/obj_new.h"
#include "platform/hal_files.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"

namespace {

TProgram* Loaded(TAppInstance* app) {
    return app ? static_cast<TProgram*>(app->m_program) : nullptr;
}

bool Function(TAppInstance* app, const char16_t* name, bool run) {
    TProgram* program = SysAppProgram(app);
    if (!program || !name) return false;
    TQVObj* function = program->FindFunction(name, std::char_traits<char16_t>::length(name));
    if (!function) return false;
    if (run) {
        ObjAddRef(function);
        TQVObj* result = EvalCallUserFunction(function, program, nullptr, 0, false);
        ObjFreeIfUnused(result);
        ObjRelease(function);
    }
    return true;
}

std::uint32_t Size(TAppInstance* app) {
    TProgram* program = SysAppProgram(app);
    std::int64_t size = program ? program->GetSize() : 0;
    return size > 0 ? std::uint32_t(size) : 0;
}

void LoadSource(TAppInstance* app) {
    if (TProgram* program = SysAppProgram(app)) program->LoadSource();
}

// A reset app keeps an app-program file, empty.
void ClearSource(TAppInstance* app) {
    if (TProgram* program = SysAppProgram(app)) program->SetSource(nullptr, true);
}

// The program's file is named by the instance's present name, so saving writes it there.
void WriteSource(TAppInstance* app) {
    if (TProgram* program = SysAppProgram(app)) {
        program->LoadSource();
        program->Save();
    }
}

void Save(TAppInstance* app) {
    if (TProgram* program = Loaded(app)) program->Save();
}

void ReleaseCompiled(TAppInstance* app) {
    if (TProgram* program = Loaded(app)) program->Clear();
}

void Release(TAppInstance* app) {
    delete Loaded(app);
    if (app) app->m_program = nullptr;
}

}  // namespace

// An instance without an app-program file gets an empty program without a file: asking for
// its functions or its size must not write files.
TProgram* SysAppProgram(TAppInstance* app) {
    if (!app) return nullptr;
    if (!app->m_program) {
        bool exists = HalGetFileSize(TDataFileType::AppProgram, app->m_name) > 0;
        app->m_program = new TProgram(app, !exists);
    }
    return static_cast<TProgram*>(app->m_program);
}

void SysInstallAppPrograms() {
    TAppProgramOps ops;
    ops.function = Function;
    ops.size = Size;
    ops.loadSource = LoadSource;
    ops.clearSource = ClearSource;
    ops.writeSource = WriteSource;
    ops.save = Save;
    ops.releaseCompiled = ReleaseCompiled;
    ops.release = Release;
    SysSetAppProgramOps(ops);
}

const TCmdRecord* SysResolveCurrentAppProgramName(const TQVObj* identifier, bool variablesOnly) {
    TProgram* program = SysAppProgram(SysCurrentApp());
    return program ? SysResolveProgramExport(program, identifier, variablesOnly) : nullptr;
}
