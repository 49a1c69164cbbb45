import Lumex.Widgets

ToastPrefab { toastKind: "default"; simple: true }
