#include "app/variables.hpp"

#include "app/frame.hpp"

namespace gainwise::app {

Single choice;
std::string pauseReply;
std::string finalReply;
Single secondValue;
Single firstValue;
Single decibels;
std::string kindLabel;

void clearApplicationVariables() {
  choice = Single{};
  pauseReply.clear();
  finalReply.clear();
  secondValue = Single{};
  firstValue = Single{};
  decibels = Single{};
  kindLabel.clear();
  barCounter = Single{};
  boxGlyphs = BoxGlyphs{};
}

}  // namespace gainwise::app
