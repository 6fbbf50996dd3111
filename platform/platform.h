// The screen-and-input services every screen of the game is written in:
// display modes and text, pixels and images, picture files, the frame buffer
// and palette, the keyboard, waits and what they ask, the clock, random
// numbers and typed numbers, and the words that describe what is only drawn.
// Screens call these as plain functions, in the order their tables give; none
// of them knows which host shows the picture. Game code includes this header;
// each service is declared in the header of its own file.
#pragma once

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/describe.h"
#include "platform/display.h"
#include "platform/flame_rows.h"
#include "platform/graphics.h"
#include "platform/images.h"
#include "platform/input_number.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/modes.h"
#include "platform/numbers.h"
#include "platform/pictures.h"
#include "platform/program_end.h"
#include "platform/questions.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/video.h"
#include "platform/waits.h"
