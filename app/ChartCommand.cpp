/*
 * Hands the `chart` subcommand's arguments to ChartTool with the standard streams, returning its
 * exit code.
 */
#include <iostream>

#include "app/CommandRegistry.h"
#include "game/chart/ChartTool.h"

namespace {

int RunChart(const std::vector<std::string>& args) {
  return Map::ChartTool::Run(args, std::cout, std::cerr);
}

}  // namespace

QV_COMMAND("chart", "check, format or create chart files", RunChart);
