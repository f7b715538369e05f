// Installing user scripts, the PELLAM_SCRIPT setting, and the exit status of a scripted run.
#include "platform/headless/script_api.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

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

ScriptPlayer::Loader fileLoader(const std::string& path)
{
    return [path](std::string& textOrError) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            textOrError = path + ": cannot read the script file (" + std::strerror(errno) + ")";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        textOrError = text.str();
        return true;
    };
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
