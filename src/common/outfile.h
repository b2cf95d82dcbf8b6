// Output files replaced whole: each output is written under a temporary name in its own folder and
// renamed over the older file once it is complete; a stop removes the temporary files, so that an
// older output is either kept as it was or replaced by a complete new one.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Opens the output TARGET for writing (MODE "w" or "wb"). A missing name or a regular file is
// written under a temporary name beside it (".NAME.part-XXXXXX", created exclusively, so that it
// never goes through a symbolic link or over a file that exists), with the older file's
// permission bits, else 0666 less the umask, and with its owner and group where the process may
// set them. A symbolic link to a regular file keeps the link: the file it names is replaced. A
// target that exists and is no regular file (a terminal, a pipe, /dev/null, /dev/stdout) is
// written directly, and so is a writable file in a folder that takes no new file. Null with
// errno set when the output cannot be written (a directory, a file that may not be written, a
// folder that is missing or takes no file); nothing is created then.
FILE* outfile_open(const std::string& target, const char* mode);
// Closes an output of outfile_open and renames it over its target; STREAM becomes null. Nothing
// for a null stream; a stream that outfile_open did not stage is only closed. A failed close or
// rename is the disk-full stop (the temporary file is removed by the clean-up).
void outfile_close(FILE*& stream);
// Closes an output without renaming it: it waits, complete, for outfile_commit. For a file that
// is added to after it is closed (the runtime lines of the list file).
void outfile_finish(FILE*& stream);
// Between outfile_hold_begin and outfile_hold_end, outfile_close finishes each output instead:
// files that must appear together (a database's tables and side files) wait for one
// outfile_commit.
void outfile_hold_begin();
void outfile_hold_end();
// The name under which TARGET's output is written while it waits (TARGET itself when nothing of
// it waits, or when it is written directly): a finished output is reopened under this name.
std::string outfile_pending_name(const std::string& target);
// Renames the finished outputs of TARGETS over their targets while the terminating signals wait,
// so that a signal finds either all or none of them in place. A name with no finished output is
// skipped. A failed rename is the disk-full stop.
void outfile_commit(const std::vector<std::string>& targets);
// Removes the temporary files of TARGETS' outputs (open or finished; a stream still open is not
// closed); their older files stay.
void outfile_discard(const std::vector<std::string>& targets);
// Closes an output without checking and removes its temporary file (an output given up after a
// stop or a failed open of the files that belong with it). Other streams are only closed.
void outfile_abandon(FILE*& stream);
// Removes every temporary file still waiting: an output that was not completed never takes its
// name. The common exit of both programs calls it last.
void outfile_discard_all();
