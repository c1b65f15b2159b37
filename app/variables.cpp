/*
 * Defines the shared state through which menu, conversions and pauses pass replies and the result,
 * and its reset.
 */
#include "app/variables.hpp"

namespace gainwise::app {

Single choice;
Single secondValue;
Single firstValue;
Single decibels;
std::string pauseReply;
std::string finalReply;

void clearApplicationVariables() {
  choice = Single{};
  secondValue = Single{};
  firstValue = Single{};
  decibels = Single{};
  pauseReply.clear();
  finalReply.clear();
}

}  // namespace gainwise::app
