// Type table at scale: a million type texts, typedef synonyms merged into their targets, one
// type used by a hundred thousand owners, then the clean-up. Prints the time of each phase;
// every phase should grow linearly with its count.
#include <chrono>
#include <cstdio>
#include <string>

#include "common/filereg.h"
#include "common/strtab.h"
#include "vek/type_table.h"

namespace {
double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
void lap(const char* what, double& t)
{
    double n = now();
    std::printf("%-44s %8.3f s\n", what, n - t);
    t = n;
}
}  // namespace

int main(int argc, char** argv)
{
    long names = argc > 1 ? std::atol(argv[1]) : 1000000;
    FileContext ctx;
    g_cur_file = &ctx;
    g_cur_file_name = "/bench/types.h";
    double t = now();

    for (long i = 0; i < names; ++i) type_find_or_add(std::string_view("struct s" + std::to_string(i)), TK_PLAIN);
    lap("create struct entries", t);
    for (long i = 0; i < names; ++i) type_lookup("struct s" + std::to_string(i));
    lap("look every entry up", t);

    // typedef names first seen bare, then declared as synonyms of their struct (a merge each).
    for (long i = 0; i < names / 4; ++i) type_find_or_add(std::string_view("T" + std::to_string(i)), TK_PLAIN);
    for (long i = 0; i < names / 4; ++i)
        type_add_synonym(std::string_view("T" + std::to_string(i)),
                         type_lookup("struct s" + std::to_string(i)));
    lap("merge bare names into their structs", t);

    TypeEntry* common = type_lookup("struct s0");
    for (long i = names / 10; i > 0; --i) type_add_user(common, type_lookup("struct s" + std::to_string(i)));
    lap("one type used by every tenth struct", t);

    for (long i = 0; i < names; ++i) str_intern("m" + std::to_string(i % (names / 2 + 1)));
    lap("intern member names", t);

    type_free_all();
    str_free_all();
    lap("free the table", t);
    return 0;
}
