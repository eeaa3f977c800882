/*
 * Hands the parsed options to the run unless parsing already chose an exit code.
 */
#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::parse_options(argc, argv);
    if (parsed.exit_code >= 0) return parsed.exit_code;
    return app::run(parsed.options);
}
