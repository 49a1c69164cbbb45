import QtQuick
import Lumex.Widgets

// A train out to a building site, with its foreman.
DispatcherCard { giver: true }
