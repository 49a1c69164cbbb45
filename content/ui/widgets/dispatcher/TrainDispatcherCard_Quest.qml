import QtQuick
import Lumex.Widgets

// A train out to a quest station or an event quest, with the giver it serves.
DispatcherCard { giver: true }
