// Installing user scripts, the PELLAM_SCRIPT setting, and the exit status of a scripted run.
#include "platform/headless/script_api.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless/script_player.h"
#include "platform/user/presenter.h"

namespace pellam::platform {

namespace {

using script::ScriptPlayer;

// The players of installed scripts, innermost last: the one scriptFailed reports on.
std::vector<ScriptPlayer*>& installedPlayers()
{
    static auto* players = new std::vector<ScriptPlayer*>;  // never destroyed: used until exit
    return *players;
}

// The player of the PELLAM_SCRIPT setting; never destroyed, as hosts finish it at exit.
ScriptPlayer* g_settingPlayer = nullptr;
PresenterToken g_settingToken;

PresenterToken install(ScriptPlayer& player)
{
    installedPlayers().push_back(&player);
    return installPresenter(player);
}

void uninstall(ScriptPlayer* player, PresenterToken& token)
{
    if (!token.installed()) return;
    token.reset();
    auto& players = installedPlayers();
    const auto it = std::find(players.begin(), players.end(), player);
    if (it != players.end()) players.erase(it);
}

ScriptPlayer* currentPlayer()
{
    const auto& players = installedPlayers();
    return players.empty() ? nullptr : players.back();
}

// Reads a script file: a regular file of at most kMaxScriptBytes. It is opened without blocking,
// so a FIFO or a device named as the script is refused at once instead of waiting or reading
// without end.
bool readScriptFile(const std::string& path, std::string& textOrError)
{
    const auto refuse = [&](const std::string& why) {
        textOrError = path + ": cannot read the script file (" + why + ")";
        return false;
    };
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return refuse(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info{};
    if (fstat(fd, &info) != 0) return refuse(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return refuse("it is a directory");
    if (!S_ISREG(info.st_mode)) return refuse("it is not a regular file but a device, FIFO or socket");
    if (info.st_size > kMaxScriptBytes) return refuse("it is larger than 16 MB");
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::strerror(errno));
        if (n == 0) break;
        // A file that grew while it was read is held to the same limit.
        if (text.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxScriptBytes))
            return refuse("it is larger than 16 MB");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    textOrError = std::move(text);
    return true;
}

ScriptPlayer::Loader fileLoader(const std::string& path)
{
    return [path](std::string& textOrError) { return readScriptFile(path, textOrError); };
}

// Installs the setting's script as the library loads.
const bool g_settingRead = installScriptFromSetting();

}  // namespace

ScriptSession::ScriptSession(std::unique_ptr<ScriptPlayer> player) : player_(std::move(player))
{
    exhaustedBefore_ = inputExhausted();
    presenter_ = install(*player_);
}

ScriptSession::~ScriptSession()
{
    uninstall(player_.get(), presenter_);
}

bool ScriptSession::failed() const { return player_->failed(); }
std::vector<std::string> ScriptSession::messages() const { return player_->messages(); }
std::vector<std::string> ScriptSession::dumps() const { return player_->dumps(); }
int ScriptSession::stepsLeft() const { return player_->stepsLeft(); }

ScriptResult ScriptSession::finish()
{
    player_->finish();
    uninstall(player_.get(), presenter_);
    ScriptResult result;
    // A modal loop that gave up on its own (a presenter that posted nothing for too long) fails
    // the run too, though the player never said input had run out.
    result.failed = player_->failed() || (!exhaustedBefore_ && inputExhausted());
    result.messages = player_->messages();
    result.dumps = player_->dumps();
    result.stepsLeft = player_->stepsLeft();
    return result;
}

ScriptSession installScript(std::string_view text)
{
    return ScriptSession(std::make_unique<ScriptPlayer>("script", text));
}

ScriptSession installScriptFile(const std::string& path)
{
    return ScriptSession(std::make_unique<ScriptPlayer>(path, fileLoader(path)));
}

ScriptResult runScript(std::string_view text, const std::function<void()>& body)
{
    ScriptSession session = installScript(text);
    if (body) body();
    return session.finish();
}

bool scriptFailed()
{
    if (const ScriptPlayer* player = currentPlayer()) return player->failed();
    return inputExhausted();
}

std::vector<std::string> scriptMessages()
{
    if (const ScriptPlayer* player = currentPlayer()) return player->messages();
    return {};
}

bool installScriptFromSetting()
{
    if (g_settingPlayer != nullptr) {
        uninstall(g_settingPlayer, g_settingToken);
        delete g_settingPlayer;
        g_settingPlayer = nullptr;
    }
    const char* path = std::getenv("PELLAM_SCRIPT");
    if (path == nullptr || *path == '\0') return false;
    g_settingPlayer = new ScriptPlayer(path, fileLoader(path));
    g_settingToken = install(*g_settingPlayer);
    return true;
}

int exitStatusForScript(int status)
{
    bool failed = inputExhausted();
    if (g_settingPlayer != nullptr) {
        g_settingPlayer->finish();
        failed = failed || g_settingPlayer->failed();
    }
    return status == 0 && failed ? 1 : status;
}

}  // namespace pellam::platform
