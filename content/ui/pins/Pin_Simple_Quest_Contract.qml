import QtQuick
import Lumex
import "parts"

// The pin of a building site.
QuestPin {
    accent: Theme.go
}
