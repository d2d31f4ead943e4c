#pragma once
// The goals the figures are held against, each with "met" or its gap.

#include <optional>
#include <string>
#include <vector>

#include "figures.h"

namespace bench {

struct Goal {
    std::string figure;  // the figure's name in the JSON
    std::optional<double> value;
    std::string wanted;  // "<= 2.4"
    bool met = false;
    std::string gap;  // how far off, or why there is no value
};

std::vector<Goal> goalsOf(const Figures& f);
void printGoals(const std::vector<Goal>& goals);
std::string goalsJson(const std::vector<Goal>& goals);

}  // namespace bench
