#pragma once

// A loopback port that was free a moment ago: bound to port 0, read back, closed.
int FreePort();
