#ifndef VELMORA_BENCH_GAME_RUN_APART_H
#define VELMORA_BENCH_GAME_RUN_APART_H

// Helpers of the benchmarks that run the whole game on the sample data.

#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "CLevel.h"
#include "CMainGame.h"
#include "SampleLevel.h"

namespace velmora
{
namespace bench
{

//! Calls run in a child process and returns the numbers it gave (empty when
//! the child failed). The game's singletons and the engine's caches live as
//! long as a process (as on the phone, where the game runs once a process),
//! and a second run in one process does not start as the first did.
inline std::vector<double> runApart(const std::function<std::vector<double>()>& run)
{
    std::vector<double> values;
    int fds[2];
    if (pipe(fds) != 0)
        return values;
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        const std::vector<double> mine = run();
        const ssize_t size = static_cast<ssize_t>(mine.size() * sizeof(double));
        _exit(write(fds[1], mine.data(), static_cast<size_t>(size)) == size ? 0 : 1);
    }
    close(fds[1]);
    double v = 0;
    while (child > 0 && read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v))
        values.push_back(v);
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (child <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        values.clear();
    return values;
}

//! From the title to the menus, and from there into a level of the sample
//! data (level 0 unless told), as a player's choice would go (the menus'
//! state hands over to the level's). Called from a run's frame hook.
struct LevelRequest
{
    int level = velmora::sampledata::level0::Level;
    bool toMenus = false, asked = false;

    void frame()
    {
        CMainGame* game = getGame();
        if (!toMenus && game->m_nGameState == GAME_STATE_SPLASH)
        {
            toMenus = true;
            game->SetNextGameState(GAME_STATE_MAIN_MENU, false);
        }
        if (toMenus && !asked && game->m_nGameState == GAME_STATE_MAIN_MENU)
        {
            asked = true;
            game->m_pLevel->m_nLevel = level;
            game->SetNextGameState(GAME_STATE_START_LEVEL, false);
        }
    }
};

} // namespace bench
} // namespace velmora

#endif
