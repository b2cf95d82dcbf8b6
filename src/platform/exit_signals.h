// The terminating signals SIGINT, SIGTERM and SIGHUP: the run's temporary file is deleted and the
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
// Inside a handler of SIG: sets ACTION for it, unblocks it and raises it again, so that ACTION
// takes it at once (async-signal-safe).
void sig_raise_with(int sig, const struct sigaction& action);
