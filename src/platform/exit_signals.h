// The terminating signals SIGINT, SIGTERM and SIGHUP: the run's temporary files are deleted and the
// terminal mode put back before the process ends by the signal (a shell shows 128 + its number).
#pragma once
#include <signal.h>

#include <string>

// Installs the handlers; a signal that the run was started with ignored (nohup, a background job)
// stays ignored.
void sig_install_exit_handlers();
// PATH (absolute) becomes the file that a terminating signal deletes; an empty PATH clears it.
// Only the run's own temporary file is ever named here.
void sig_set_cleanup_file(const std::string& path);
// Outputs being written under a temporary name: a fixed table of slots that the handler walks
// without allocating. sig_add_cleanup_path publishes a copy of PATH (absolute) and returns its
// slot, or -1 when every slot is taken; sig_drop_cleanup_path forgets the slot (the file stays).
int sig_add_cleanup_path(const std::string& path);
void sig_drop_cleanup_path(int slot);
// Holds the terminating signals back while a set of files is renamed into place, so that a signal
// finds either none or all of them renamed; sig_release_exit_signals lets them in again.
void sig_hold_exit_signals(sigset_t* before);
void sig_release_exit_signals(const sigset_t& before);
// Inside a handler of SIG: sets ACTION for it, unblocks it and raises it again, so that ACTION
// takes it at once (async-signal-safe).
void sig_raise_with(int sig, const struct sigaction& action);
