import QtQuick
import Lumex
import "parts"

// The pin of an event's quest.
QuestPin {
    accent: Theme.collect
}
