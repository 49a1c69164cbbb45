import QtQuick
import Lumex
import Lumex.Widgets

// One coin of a collect's fly-to effect: the currency's icon, which chimes as it lands.
Item {
    id: root
    width: 64
    height: 64
    // A coin on its way takes no press: what it flies over is still there to tap.
    enabled: false

    Script {
        type: "CurrencyParticlePoolable"
        fields: ({ addressableImage: icon, visual: visual, canvasGroup: group, sfxTrigger: chime })
    }

    Group {
        id: group
        anchors.fill: parent
        Item {
            id: visual
            anchors.fill: parent
            Script { id: chime; type: "SfxTrigger"; fields: ({ audioTriggerType: "Disable", volume: 0.5, dynamic: true }) }
            IconStrokeGroup {
                id: icon
                anchors.centerIn: parent
                width: 64
                height: 64
            }
        }
    }
}
