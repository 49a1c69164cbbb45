import QtQuick
import Lumex

// The depot of every map: a roundhouse with a turntable, built on the picture's own stage.
Item {
    visible: false
    Script {
        type: "DepotComponent"
        fields: ({ interiorModelKey: "Depot_RoundhouseInterior", platformModelKey: "Depot_TurntableDeck",
                   trainPreviewQualityLevel: 3 })
    }
}
