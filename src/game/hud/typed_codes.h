// Codes typed during play.
#pragma once

void checktypedcodes();
