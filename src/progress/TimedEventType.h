#pragma once

// The seasonal events that have a currency of their own. Stored by member name where the record holds it.
enum class TimedEventType { NewYear = 0, Easter = 1 };
