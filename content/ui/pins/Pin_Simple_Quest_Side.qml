import QtQuick
import Lumex
import "parts"

// The pin of a side quest station.
QuestPin {
    accent: Theme.premium
}
