import QtQuick
import Lumex
import "parts"

// The pin of the main story's quest station.
QuestPin {
    accent: Theme.gold
}
