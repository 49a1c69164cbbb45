import QtQuick
import "parts"

// A stage's number on the track.
LiveOpsStageBadge {}
