// PNG pictures of dialogs, on demand and for the PELLAM_SNAPSHOTS setting.
#include "platform/render/snapshots.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/render/png_file.h"
#include "platform/render/window_renderer.h"
#include "platform/user/presenter.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

namespace {

// Writes a picture when a dialog is shown and another when it closes, both under one number.
// snapshotDialogShown gives out the number, this process-wide record keeps it, and
// snapshotDialogClosed takes it out again, so a close without an earlier show writes nothing. The
// environment variable is read at each call, and unset or empty means no pictures. writeSnapshot
// also works alone, without numbers or the variable.
struct SnapshotRun {
    // The last number given out; it does not go down when dialogs close, so numbers are not
    // reused.
    int count = 0;
    std::map<HWND, int> numbers;  // dialogs shown and not yet closed
    bool reported = false;
};

SnapshotRun& run()
{
    static SnapshotRun r;
    return r;
}

const char* snapshotDirectory()
{
    const char* dir = std::getenv("PELLAM_SNAPSHOTS");
    return dir != nullptr && *dir != '\0' ? dir : nullptr;
}

// A template name as a file name: letters, digits, "_" and "-" kept, anything else "_".
std::string fileNamePart(std::string name)
{
    if (name.empty()) return "dialog";
    // Dots and slashes are replaced too, so the result stays a single path component: "MY.DLG/1"
    // becomes "MY_DLG_1".
    for (char& c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-';
        if (!keep) c = '_';
    }
    return name;
}

// Callers must have checked that snapshotDirectory is not null, as it is used here without a test.
void write(HWND dialog, int number, const char* moment)
{
    const char* dir = snapshotDirectory();
    char prefix[16];
    // Three digits are a minimum: 7 gives "007-" and 1000 gives "1000-".
    std::snprintf(prefix, sizeof prefix, "%03d-", number);
    const std::filesystem::path path =
        std::filesystem::path(dir) / (prefix + fileNamePart(dialogTemplateName(dialog)) + "-" + moment + ".png");
    // A directory that cannot be made shows up as a failed write just below, which is reported
    // there.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    std::string error;
    // The write stands first in the condition, so pictures are still tried after a failure has
    // been reported.
    if (!writeSnapshot(dialog, path.string(), &error) && !run().reported) {
        run().reported = true;
        std::fprintf(stderr, "PELLAM_SNAPSHOTS: %s\n", error.c_str());
    }
}

class SnapshotPresenter final : public Presenter {
public:
    bool supplyInput(HWND) override { return false; }
    void dialogShown(HWND dialog) override { snapshotDialogShown(dialog); }
    void dialogClosed(HWND dialog) override { snapshotDialogClosed(dialog); }
};

}  // namespace

void installSnapshotPresenter()
{
    static SnapshotPresenter presenter;
    // Installed for the life of the process; the token is destroyed before the presenter.
    static PresenterToken token;
    if (!token.installed()) token = installPresenter(presenter);
}

bool writeSnapshot(HWND dialog, const std::string& path, std::string* error)
{
    if (!IsWindow(dialog)) {
        if (error != nullptr) *error = path + ": no dialog to picture";
        return false;
    }
    return writePng(path, renderWindow(dialog, true), error);
}

void snapshotDialogShown(HWND dialog)
{
    // A dialog already in the map keeps its number and gets no second "shown" picture.
    if (snapshotDirectory() == nullptr || !IsWindow(dialog) || run().numbers.count(dialog) != 0) return;
    const int number = ++run().count;
    run().numbers[dialog] = number;
    write(dialog, number, "shown");
}

void snapshotDialogClosed(HWND dialog)
{
    const auto found = run().numbers.find(dialog);
    if (found == run().numbers.end()) return;
    const int number = found->second;
    // The entry goes even if no picture follows, so a later dialog with the same handle counts as
    // new.
    run().numbers.erase(found);
    if (snapshotDirectory() != nullptr && IsWindow(dialog)) write(dialog, number, "closed");
}

}  // namespace pellam::platform::render
