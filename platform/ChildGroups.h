// The process groups of the programs the shell starts.
//
// Each program the shell starts leads a process group of its own (its group id is its
// pid), so that it can be stopped together with whatever it starts in turn. A front end
// that must leave nothing running when it ends (the command) guards these groups: a
// guarded group is ended, all of it, when its leader ends, when CChildProcess::Kill stops
// it, and on a fatal signal (FatalSignals.h), and this process reaps every member.
// Unguarded programs (a browser launcher that opens a link, say) may leave what they
// start running after they exit.
//
// Why a group id may be signalled: while the leader is unreaped its pid, which is the
// group id, stays taken. Once the leader is reaped, the id stays taken as long as any
// member remains (alive or unreaped), so kill(-group) reaches the leader's group and no
// other; only when the last member is reaped may the number name a new process or group.
// (Seen on Linux 6: with the leader reaped and a member alive, clone3 asked for the
// leader's pid fails with EEXIST; once that member is reaped, it succeeds at once.)
// A guarded group is therefore signalled only while its leader is unreaped, and its
// members, adopted by this process when their parents die, are reaped here until none is
// left, so that the id is never used after it became free.
#pragma once

#include <sys/types.h>

namespace platform {

// Turns guarding on or off for the programs started from now on. On, this process also
// adopts the orphans of its descendants (a child subreaper), so that a guarded group can
// be reaped whole. Off by default.
void GuardChildGroups(bool guarded);
bool GuardingChildGroups();

// How many groups can be guarded at once.
constexpr int kMostGuardedGroups = 8;

// REQUIRES: `leader` is a child of this process, not yet reaped, leading its own group.
// Enters its group in the table; false when the table is full.
bool GuardGroup(pid_t leader);

// For a guarded leader that has ended but is not reaped yet: ends its group and reaps
// all of it, taking it out of the table. False, with nothing done, when a fatal signal
// handler took the group first (it ends the group, and the process).
bool EndGuardedGroup(pid_t leader) noexcept;

// Takes the group of `leader` out of the table without a signal, for a leader that was
// reaped elsewhere (then the id may no longer be its). False when it was not there.
bool ReleaseGroup(pid_t leader);

// SIGKILL to the group of `leader`, then reaps every member that is a child of this
// process (the leader among them) until none is left. Async-signal-safe.
// REQUIRES: the leader is not reaped yet.
void EndGroup(pid_t leader) noexcept;

// Ends every guarded group, for the fatal signal handler; async-signal-safe. Returns
// only once each group has been sent its SIGKILL, by this call or by a watcher that was
// ending it at the same time.
void EndGuardedGroups() noexcept;

}  // namespace platform
