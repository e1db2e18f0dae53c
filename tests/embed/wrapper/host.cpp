// A host program linking the embedded game's libraries.
#include "shell/controller/MainController.h"

int main() { return tf::MainController::GetGoldCollected(250) == 2 ? 0 : 1; }
